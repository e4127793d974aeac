// The mouse driver of the stand-in PC (interrupt 33h): whether one is
// installed, the button state and position in driver units (8 per text
// cell, from 0), the show/hide counter and the software text cursor masks.
// The input side (terminal or test script) updates the state; the programs
// read it through the driver functions.
#pragma once

#include <cstdint>
#include <functional>

namespace talemo {

class MouseDriver {
 public:
  static constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

  // The platform calls this before each state read so that pending input
  // events are applied; set by the platform that owns the driver.
  void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

  // Whether a driver is installed (the terminal reports mouse events).
  void SetInstalled(bool installed) { installed_ = installed; }
  bool Installed() const { return installed_; }

  // Function 0: reset. Returns -1 (FFFFh) when a driver is installed, else 0;
  // hides the cursor and puts it in the middle of the screen.
  int Reset();
  // Functions 1 and 2: the show/hide counter; the cursor is shown while it
  // is 0 (hide decrements, show increments up to 0).
  void Show();
  void Hide();
  bool CursorShown() const { return installed_ && visible_counter_ == 0; }
  // Function 3: buttons (bit 0 left, 1 right, 2 middle) and position.
  struct State {
    int buttons = 0;
    int x = 0;
    int y = 0;
  };
  State Poll();
  // Function 4: set the position (driver units), clipped to the limits.
  void SetPosition(int x, int y);
  // Functions 7 and 8: horizontal and vertical limits (driver units).
  void SetHorizontalLimits(int min_x, int max_x);
  void SetVerticalLimits(int min_y, int max_y);
  // Function 0Ah with BX = 0: software text cursor. The cell under the
  // cursor shows as (cell AND screen mask) XOR cursor mask.
  void SetTextCursor(uint16_t screen_mask, uint16_t cursor_mask);
  uint16_t ScreenMask() const { return screen_mask_; }
  uint16_t CursorMask() const { return cursor_mask_; }

  // The input side: where the mouse is and which buttons are down.
  void Move(int x, int y);
  // A press is kept until the next state read, so that a click whose press
  // and release arrive between two reads is still seen as a press.
  void SetButtons(int buttons) {
    buttons_ = buttons;
    latched_ |= buttons;
  }
  // The wheel: notches turned since the programs last took them, positive
  // towards the user (down the text), negative away (up).
  void Turn(int notches) { wheel_ += notches; }
  int TakeWheel() {
    const int notches = wheel_;
    wheel_ = 0;
    return notches;
  }
  // Forgets the presses and wheel turns that no program asked for while it
  // was not polling the mouse; a button still held is kept.
  void DropUnpolled() {
    latched_ = 0;
    wheel_ = 0;
  }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Buttons() const { return buttons_; }
  // Text cell (0-based row, column) under the mouse.
  int Row() const { return y_ / 8; }
  int Column() const { return x_ / 8; }

 private:
  std::function<void()> pump_;
  bool installed_ = false;
  int visible_counter_ = -1;
  int buttons_ = 0;
  int latched_ = 0;
  int wheel_ = 0;
  int x_ = 0, y_ = 0;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  uint16_t screen_mask_ = 0x77FF;
  uint16_t cursor_mask_ = 0x7700;
};

}  // namespace talemo
