#pragma once
// The GLUT callbacks, working on the global appState and cutEngine.
void onDisplay();
void onIdle();
void onReshape(int width, int height);
void onMotion(int x, int y);
void onMouse(int button, int state, int x, int y);
void onKeyboard(unsigned char key, int x, int y);
void onSpecial(int key, int x, int y);
void registerCallbacks();
