#pragma once

#include "common/abi/CommandIds.h"

namespace sonoxa {

class Skin;
class SkinInputHost;
class SkinWindowEffects;
struct SkinCursor;

// Virtual key numbers the window passes for the keys the skin answers.
namespace key {
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
}  // namespace key

// The mouse and keyboard on the skinned window: presses and releases of buttons, slider drags,
// moving the window from no control, the hover look and the tip, and the keyboard's walk over
// the buttons. A click ends in a command posted to the window's logic (`host`); cursors, the
// tip, the beep and moves go to the widget (`window`). Lives on the window's thread.
class SkinInput {
  public:
    // The keyboard walk's "nothing selected yet".
    static constexpr int kNoKeyboardCommand = cmd::kFirstWalkedButton - 1;

    SkinInput(Skin& skin, SkinInputHost& host, SkinWindowEffects& window)
        : skin_(skin), host_(host), window_(window) {}

    // Window coordinates, signed.
    void OnSkinMouseDown(int x, int y);
    void OnSkinMouseMove(int x, int y);
    void OnSkinMouseUp(int x, int y);
    // Virtual key numbers (key::).
    void OnSkinKeyDown(int virtualKey);
    void OnSkinKeyUp(int virtualKey);
    // Tab in a list hands the keyboard back with play/pause selected.
    void takeKeyboardFromList();

    int pressedCommand() const { return pressedCommand_; }
    int pressedIndex() const { return pressedIndex_; }
    int hoverIndex() const { return hoverIndex_; }
    int keyboardCommand() const { return keyboardCommand_; }
    bool keyboardMode() const { return keyboardMode_; }
    // Whether the mouse rests on a button whose tip may show.
    bool tipActive() const { return tipActive_; }

  private:
    void pressSlider(int command, int x, int y);
    void draw(int index, int look);
    void relight(int index);
    void beginPress(int command, const SkinCursor* cursor);
    int indexOf(int command) const;
    const SkinCursor* cursorOf(int index) const;
    bool selectable(int command) const;
    int restingLook(int index) const;
    int commandAt(int index) const;
    bool staysOver(int index) const;
    void selectKeyboardCommand(int step);
    void setTipActive(bool active);

    Skin& skin_;
    SkinInputHost& host_;
    SkinWindowEffects& window_;
    int pressedCommand_ = 0;  // the button or slider under a press in progress
    int pressedIndex_ = -1;   // the pressed button; also the one the keyboard selected
    int tipIndex_ = -1;       // the button the tip was last shown for
    int hoverIndex_ = -1;     // the button drawn Over because the mouse rests on it
    bool tipActive_ = false;
    bool keyboardMode_ = false;
    int keyboardCommand_ = kNoKeyboardCommand;
    int previousKeyboardCommand_ = cmd::kFirstWalkedButton;
};

}  // namespace sonoxa
