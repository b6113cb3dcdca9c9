// The page's side of the program, run inside the emscripten module before main: the pictures
// fetched and decoded by the browser, files the program writes offered as downloads, and a
// canvas that follows the size of the browser window.
(function () {
  'use strict';
  var kPictures = ['tex1.png', 'tex2.png', 'tex3.png', 'tex4.png', 'recut.png', 'reset.png',
                   'texturebutton.png'];
  var page = Module['page'] || {};

  function note(text) {
    if (page.note) page.note(text);
  }

  // A picture that cannot be fetched stays absent and one that cannot be decoded stays
  // undecoded: either way the program finds no pixels for it and leaves that picture empty,
  // and the page starts all the same.
  function loadPicture(name) {
    var dependency = 'picture ' + name;
    addRunDependency(dependency);
    var done = function () { removeRunDependency(dependency); };
    fetch(name).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      FS.writeFile('/' + name, bytes);
      return createImageBitmap(new Blob([bytes]),
                               {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
    }).then(function (bitmap) {
      var canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
      Module['preloadedImages']['/' + name] = canvas;
    }).catch(function (error) {
      console.warn('Picture ' + name + ' is left empty: ' + error.message);
    }).then(done, done);
  }

  // The gallery of cuts: the files its list names, in the folder where the program looks.
  function loadGallery() {
    var dependency = 'gallery';
    addRunDependency(dependency);
    var done = function () { removeRunDependency(dependency); };
    fetch('gallery/list.txt').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    }).then(function (list) {
      var names = list.split('\n').filter(function (n) { return /^[\w.-]+\.json$/.test(n); });
      FS.mkdirTree('/gallery');
      return Promise.all(names.map(function (name) {
        return fetch('gallery/' + name).then(function (response) {
          if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
          return response.arrayBuffer();
        }).then(function (buffer) { FS.writeFile('/gallery/' + name, new Uint8Array(buffer)); });
      }));
    }).catch(function (error) {
      console.warn('Gallery of cuts incomplete: ' + error.message);
    }).then(done, done);
  }

  function offerDownload(path) {
    var data;
    try { data = FS.readFile(path); } catch (e) { return; }
    var name = path.substring(path.lastIndexOf('/') + 1);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    note('Downloaded ' + name);
  }

  // Every file the program writes (and closes) in its folder reaches the user as a download.
  function offerWrittenFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && stream.path && (stream.flags & 3) !== 0 &&
                    !/^\/(tmp|dev|proc)\//.test(stream.path);
      var result = close.apply(this, arguments);
      if (written) offerDownload(stream.path);
      return result;
    };
  }

  // Lines are drawn as thin triangle strips; multisampling smooths their edges.
  function smoothEdges() {
    var create = Browser.createContext;
    Browser.createContext = function (canvas, useWebGL, setInModule, attributes) {
      attributes = Object.assign({}, attributes || {}, {antialias: true});
      return create.call(Browser, canvas, useWebGL, setInModule, attributes);
    };
  }

  // Emscripten's GLUT hands motion callbacks the previous pointer position, so the point
  // where a drag stops never arrives before the release; this one hands over the new one.
  function motionWherePointerIs() {
    GLUT.onMousemove = function (event) {
      var lastX = Browser.mouseX, lastY = Browser.mouseY;
      Browser.calculateMouseEvent(event);
      var x = Browser.mouseX, y = Browser.mouseY;
      if (x === lastX && y === lastY) return;
      var callback = GLUT.buttons === 0 ? (event.target === Module['canvas'] && GLUT.passiveMotionFunc)
                                        : GLUT.motionFunc;
      if (!callback) return;
      event.preventDefault();
      GLUT.saveModifiers(event);
      getWasmTableEntry(callback)(x, y);
    };
  }

  // GLUT's bitmap text, drawn by the program in window pixels (origin bottom left), shown as
  // text laid over the canvas; a frame's text replaces the one before when it differs.
  function textLayer() {
    var colour = 'rgba(255,255,255,1)';
    var runs = [], shown = '';
    var measure = document.createElement('canvas').getContext('2d');
    var fontOf = function (size) { return size + 'px Helvetica, Arial, sans-serif'; };
    Module['pageText'] = {
      latchColour: function () {
        var c = GLImmediate.clientColor || [1, 1, 1, 1];
        colour = 'rgba(' + [0, 1, 2].map(function (k) { return Math.round(255 * c[k]); }).join(',') +
                 ',' + c[3] + ')';
      },
      run: function (x, y, size, text) { runs.push({x: x, y: y, size: size, text: text, colour: colour}); },
      width: function (size, text) {
        measure.font = fontOf(size);
        return Math.ceil(measure.measureText(text).width);
      },
      frames: 0,
      firstFrameAt: 0,
      frame: function () {
        // Counted for the benchmarks: frames drawn, and when the first one was.
        if (Module['pageText'].frames++ === 0) Module['pageText'].firstFrameAt = performance.now();
        var layer = page.textLayer ? page.textLayer() : null;
        var now = JSON.stringify(runs);
        if (layer && now !== shown) {
          shown = now;
          layer.textContent = '';
          var height = Module['canvas'].height;
          runs.forEach(function (r) {
            var span = document.createElement('span');
            span.textContent = r.text;
            span.style.cssText = 'position:absolute;white-space:pre;line-height:1;left:' + r.x +
              'px;top:' + (height - r.y - Math.round(0.8 * r.size)) + 'px;font:' + fontOf(r.size) +
              ';color:' + r.colour;
            layer.appendChild(span);
          });
        }
        runs = [];
      },
      // The program then asks for its old window size; the page's canvas follows the page.
      leaveFullScreen: function () {
        if (document.fullscreenElement) document.exitFullscreen();
        setTimeout(fitCanvas, 50);
      }
    };
  }

  function fitCanvas() {
    var box = page.canvasBox ? page.canvasBox() : null;
    if (!box) return;
    var width = Math.max(1, Math.floor(box.width)), height = Math.max(1, Math.floor(box.height));
    var canvas = Module['canvas'];
    if (canvas.width === width && canvas.height === height) return;
    Module['_glutReshapeWindow'](width, height);
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    Browser.init();
    smoothEdges();
    motionWherePointerIs();
    textLayer();
    kPictures.forEach(loadPicture);
    loadGallery();
  });
  Module['postRun'] = [].concat(Module['postRun'] || [], function () {
    // Only from here: the page's own copies of pictures and gallery are no downloads.
    offerWrittenFiles();
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    if (page.started) page.started();
  });
})();
