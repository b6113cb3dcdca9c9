#pragma once

// The pictures the program reads beside itself at start, in the order of the faces and the
// buttons that show them. The build reads these names from here too (cmake/PictureFiles.cmake).
inline constexpr const char* kFacePictureFiles[4] = {"tex1.png", "tex2.png", "tex3.png", "tex4.png"};
inline constexpr const char* kButtonPictureFiles[3] = {"recut.png", "reset.png", "texturebutton.png"};
