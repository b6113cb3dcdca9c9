// The page's side of the program, run inside the emscripten module before main: the pictures
// fetched and decoded by the browser, files the program writes offered as downloads, and a
// canvas that follows the size of the browser window.
(function () {
  'use strict';
  var kPictures = Module['pictureFiles'];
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
    Module['downloadsOffered'].push(name);
    note('Downloaded ' + name);
  }

  // Every file the program writes (and closes) in its folder reaches the user as a download;
  // their names, in order, are in downloadsOffered (for tests and scripts).
  function offerWrittenFiles() {
    Module['downloadsOffered'] = [];
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && stream.path && (stream.flags & 3) !== 0 &&
                    !/^\/(tmp|dev|proc|opened)\//.test(stream.path);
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

  // Pointer input on the canvas alone, in listeners that may cancel what the browser would do
  // with the events (so no swipe goes back a page, nothing scrolls or zooms under a finger):
  // one pointer at a time draws or turns, a finger as the left button; the press is handed
  // over where it is, and every move with the position it moved to. GLUT's own mouse and
  // touch listeners sit on the window, where browsers make touch listeners passive: they are
  // left idle.
  function pointerInput() {
    var idle = function () {};
    GLUT.onMousemove = GLUT.onMouseButtonDown = GLUT.onMouseButtonUp = idle;
    GLUT.touchHandler = GLUT.onMouseWheel = idle;
    var canvas = Module['canvas'];
    var held = null;  // {id, button} of the pointer that is down
    var call = function (callback) {
      if (!callback) return null;
      return getWasmTableEntry(callback);
    };
    var at = function (event) {
      var lastX = Browser.mouseX, lastY = Browser.mouseY;
      Browser.calculateMouseEvent(event);
      Browser.mouseX = Math.round(Browser.mouseX);
      Browser.mouseY = Math.round(Browser.mouseY);
      GLUT.saveModifiers(event);
      return Browser.mouseX !== lastX || Browser.mouseY !== lastY;
    };
    var press = function (event, state) {
      var mouse = call(GLUT.mouseFunc);
      if (mouse) mouse(held.button, state, Browser.mouseX, Browser.mouseY);
    };
    var options = {passive: false};
    canvas.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
      if (held !== null) return;
      held = {id: event.pointerId, button: event.pointerType === 'mouse' ? event.button : 0};
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* not capturable: fine */ }
      at(event);
      GLUT.buttons |= 1 << held.button;
      press(event, 0);
    }, options);
    canvas.addEventListener('pointermove', function (event) {
      if (held !== null && event.pointerId !== held.id) return;
      if (held === null && event.pointerType !== 'mouse') return;
      event.preventDefault();
      if (!at(event)) return;
      var motion = call(held === null ? GLUT.passiveMotionFunc : GLUT.motionFunc);
      if (motion) motion(Browser.mouseX, Browser.mouseY);
    }, options);
    var release = function (event) {
      if (held === null || event.pointerId !== held.id) return;
      event.preventDefault();
      at(event);
      GLUT.buttons &= ~(1 << held.button);
      press(event, 1);
      held = null;
    };
    canvas.addEventListener('pointerup', release, options);
    canvas.addEventListener('pointercancel', release, options);
    // Touches on the canvas are the pointers' already: nothing else may come of them (no
    // emulated mouse events, no gesture), and no listener here is passive.
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
      canvas.addEventListener(type, function (event) { if (event.cancelable) event.preventDefault(); }, options);
    });
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault();
      at(event);
      var mouse = call(GLUT.mouseFunc);
      if (mouse && event.deltaY !== 0) mouse(event.deltaY < 0 ? 3 : 4, 0, Browser.mouseX, Browser.mouseY);
    }, options);
  }

  // Keys by the character they type on the reader's layout (event.key), not by where they sit
  // on the keyboard; Ctrl+Z (Cmd+Z) as the program's own undo key. Keys typed into the page's
  // own controls stay theirs.
  var kCtrlZ = 26;
  var kNamedKeys = {Escape: 27, Enter: 13};
  function characterOf(event) {
    var key = event.key || '';
    if (key.length === 1) {
      if ((event.ctrlKey || event.metaKey) && !event.altKey) return /^z$/i.test(key) ? kCtrlZ : null;
      if (event.altKey && !event.ctrlKey) return null;  // AltGr arrives as Ctrl+Alt
      var code = key.charCodeAt(0);
      return code < 128 ? code : null;
    }
    return kNamedKeys.hasOwnProperty(key) ? kNamedKeys[key] : null;
  }
  function isPageControl(target) {
    return target && /^(INPUT|TEXTAREA|SELECT|BUTTON|A)$/.test(target.tagName);
  }
  function keysByCharacter() {
    var handle = function (event, down) {
      if (isPageControl(event.target)) return;
      if (down && page.key && page.key(event)) {
        event.preventDefault();
        return;
      }
      var special = event.key && event.key.length === 1 ? null : GLUT.getSpecialKey(event.keyCode);
      var specialCallback = down ? GLUT.specialFunc : GLUT.specialUpFunc;
      var keyCallback = down ? GLUT.keyboardFunc : GLUT.keyboardUpFunc;
      if (special !== null) {
        if (!specialCallback) return;
        event.preventDefault();
        GLUT.saveModifiers(event);
        getWasmTableEntry(specialCallback)(special, Browser.mouseX, Browser.mouseY);
        return;
      }
      var character = characterOf(event);
      if (character === null || !keyCallback) return;
      event.preventDefault();
      GLUT.saveModifiers(event);
      getWasmTableEntry(keyCallback)(character, Browser.mouseX, Browser.mouseY);
    };
    GLUT.onKeydown = function (event) { handle(event, true); };
    GLUT.onKeyup = function (event) { handle(event, false); };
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
          var canvas = Module['canvas'];
          var height = canvas.height;
          // Window pixels are device pixels; the text sits in page pixels over them.
          var scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
          runs.forEach(function (r) {
            var span = document.createElement('span');
            span.textContent = r.text;
            span.style.cssText = 'position:absolute;white-space:pre;line-height:1;left:' + r.x / scale +
              'px;top:' + (height - r.y - Math.round(0.8 * r.size)) / scale + 'px;font:' +
              fontOf(r.size / scale) + ';color:' + r.colour;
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

  // The canvas is drawn at the screen's own pixel density, up to kMaxPixelRatio device pixels
  // per page pixel and kMaxCanvasPixels in all: beyond that every frame's fill (the spread's
  // many translucent copies) costs more than a phone's or a projector's GPU keeps at 30 fps.
  var kMaxPixelRatio = 2;
  var kMaxCanvasPixels = 4200000;

  function pixelRatio(box) {
    var ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
    var area = box.width * box.height * ratio * ratio;
    if (area > kMaxCanvasPixels) ratio *= Math.sqrt(kMaxCanvasPixels / area);
    return Math.max(ratio, 1);
  }

  function fitCanvas() {
    var box = page.canvasBox ? page.canvasBox() : null;
    if (!box) return;
    var ratio = pixelRatio(box);
    var width = Math.max(1, Math.round(box.width * ratio));
    var height = Math.max(1, Math.round(box.height * ratio));
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) Module['_glutReshapeWindow'](width, height);
    Module['_pageFitButtons']();
  }

  // A link's address carries a cut after "#cut="; links longer than this many characters
  // are not made (the cut is offered as a file instead): chat tools and mail keep links of
  // that length whole, and every browser opens them.
  var kMaxLinkLength = 30000;
  var kLinkMark = '#cut=';

  function programKey(character) {
    if (GLUT.keyboardFunc) getWasmTableEntry(GLUT.keyboardFunc)(character.charCodeAt(0), Browser.mouseX, Browser.mouseY);
  }

  // A cut file's text shown as the current cut, as a file the program opens; `shownName`
  // names it on the status line.
  function openCutText(text, shownName) {
    FS.mkdirTree('/opened');
    var path = '/opened/' + shownName.replace(/[^\w.-]+/g, '_');
    FS.writeFile(path, text);
    Module['ccall']('pageOpenCutFile', 'number', ['string', 'string'], [path, shownName]);
    FS.unlink(path);
  }

  function openCutLink(hash) {
    if (hash.indexOf(kLinkMark) !== 0) return;
    var text = Module['ccall']('pageCutTextOfLink', 'string', ['string'], [hash.substring(kLinkMark.length)]);
    if (text) openCutText(text, 'link.json');
  }

  function openCutFile(file) {
    if (!file) return;
    file.text().then(function (text) { openCutText(text, file.name); },
                     function (error) { note('Could not read ' + file.name + ': ' + error.message); });
  }

  // The l key and the Link button: the address of this page with the cut, in the address bar
  // and in a field to copy it from (and on the clipboard where the browser allows).
  function shareCut() {
    var code = Module['ccall']('pageCutLink', 'string', [], []);
    if (!code) {
      note('Nothing to link to: no line is finished yet.');
      return;
    }
    var link = location.href.split('#')[0] + kLinkMark + code;
    if (link.length > kMaxLinkLength) {
      note('The cut is too large for a link (' + link.length + ' characters): save it with s and send the file.');
      return;
    }
    history.replaceState(null, '', link);
    if (page.shareBox) page.shareBox(link);
    var told = function (how) { note('Link to this cut (' + link.length + ' characters)' + how); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function () { told(', copied'); }, function () { told(''); });
    } else {
      told('');
    }
  }

  function cutsInAndOut() {
    page.key = function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey || event.key !== 'l') return false;
      shareCut();
      return true;
    };
    var button = function (id, action) {
      var element = document.getElementById(id);
      if (element) element.addEventListener('click', action);
    };
    button('share-button', shareCut);
    button('print-button', function () {
      programKey('e');
      Module['canvas'].focus();
    });
    var picker = document.getElementById('open-file');
    if (picker) {
      picker.addEventListener('change', function () {
        openCutFile(picker.files[0]);
        picker.value = '';
        Module['canvas'].focus();
      });
    }
    var stage = Module['canvas'].parentNode;
    var dragging = function (event) {
      event.preventDefault();
      stage.classList.add('dropping');
    };
    document.addEventListener('dragenter', dragging);
    document.addEventListener('dragover', dragging);
    document.addEventListener('dragleave', function () { stage.classList.remove('dropping'); });
    document.addEventListener('drop', function (event) {
      event.preventDefault();
      stage.classList.remove('dropping');
      openCutFile(event.dataTransfer && event.dataTransfer.files[0]);
    });
    window.addEventListener('hashchange', function () { openCutLink(location.hash); });
    openCutLink(location.hash);
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    Browser.init();
    smoothEdges();
    pointerInput();
    keysByCharacter();
    textLayer();
    kPictures.forEach(loadPicture);
    loadGallery();
  });
  Module['postRun'] = [].concat(Module['postRun'] || [], function () {
    // Only from here: the page's own copies of pictures and gallery are no downloads.
    offerWrittenFiles();
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('fullscreenchange', function () { Module['_pageFitButtons'](); });
    // For tests and scripts: the cut as the s key would save it.
    Module['cutText'] = function () { return Module['ccall']('pageCutText', 'string', [], []); };
    // And the buttons' boxes in page pixels over the canvas: {left, top, right, bottom, shown}.
    Module['buttonBoxes'] = function () {
      var canvas = Module['canvas'];
      var scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
      return JSON.parse(Module['ccall']('pageButtonBoxes', 'string', [], [])).map(function (b) {
        return {left: b[0] / scale, top: b[1] / scale, right: b[2] / scale, bottom: b[3] / scale, shown: b[4] === 1};
      });
    };
    cutsInAndOut();
    if (page.started) page.started();
  });
})();
