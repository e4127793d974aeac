// TALINPUT: the one-line input field. Places in the field are 1-based; the
// cursor place pos runs 1..width + 1 and never passes len + 1.
#include "dialog/input_field.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "platform/keyboard.h"
#include "primitives/adapter_cursor.h"
#include "primitives/keyboard_mouse_printer.h"
#include "primitives/video_output.h"

namespace talemo {
namespace {

using key::kBackspace, key::kEnter, key::kEsc;

// Cursor shapes (start and end scan line) of the two modes.
constexpr int kOverwriteStart = 7, kInsertStart = 4, kShapeEnd = 8;

class Field {
 public:
  Field(Platform& pc, int row, int column, int attribute, int width, char fill)
      : pc_(pc), row_(row), column_(column), attribute_(attribute), width_(width), fill_(fill) {}

  // Empty, in overwrite mode, cursor on place 1.
  void Start() {
    pc_.video().SetCursorShape(kOverwriteStart, kShapeEnd);
    insert_ = false;
    len_ = 0;
    pos_ = 1;
    buffer_.assign(static_cast<std::size_t>(width_), fill_);
    Draw();
  }

  // Returns false when the key ends the input (exit code set).
  bool Handle(const std::string& key, int& exit_code) {
    if (key.size() == 2 && key[0] == '\0')
      return HandleExtended(static_cast<uint8_t>(key[1]), exit_code);
    const char ch = key[0];
    switch (static_cast<uint8_t>(ch)) {
      case kEnter: exit_code = 0; return false;
      case kEsc: exit_code = -1; return false;
      case kBackspace: Backspace(); return true;
      default: Type(ch); return true;
    }
  }

  // The field's place on the screen changes; what it holds does not.
  void MoveTo(int row, int column) {
    row_ = row;
    column_ = column;
    pc_.video().SetCursorShape(insert_ ? kInsertStart : kOverwriteStart, kShapeEnd);
    Draw();
    PlaceCursor();
  }

  // After a full field that ends in column 80 the cursor stays on the
  // screen's last column.
  void PlaceCursor() {
    VideoMemory& video = pc_.video();
    video.SetCursorPosition(std::clamp(row_ - 1, 0, video.Rows() - 1),
                            std::clamp(column_ + pos_ - 2, 0, video.Columns() - 1));
  }

  std::string Text() const {
    std::string text = buffer_.substr(0, static_cast<std::size_t>(len_));
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
  }

 private:
  bool HandleExtended(uint8_t code, int& exit_code) {
    switch (code) {
      case scan::kHome: pos_ = 1; return true;
      case scan::kEnd: pos_ = len_ + 1; return true;
      case scan::kLeft: pos_ = std::max(1, pos_ - 1); return true;
      case scan::kRight: pos_ = std::min(len_ + 1, pos_ + 1); return true;
      case scan::kIns:
        insert_ = !insert_;
        pc_.video().SetCursorShape(insert_ ? kInsertStart : kOverwriteStart, kShapeEnd);
        return true;
      case scan::kDel:
        if (pos_ <= len_) RemoveAt(pos_);
        return true;
      default:
        exit_code = code;
        len_ = 0;
        return false;
    }
  }

  // A character the field has no place for is dropped, as the field's
  // width demands, with the bell, so that what was typed or pasted is not
  // cut short without a sound (a file name cut so names another file).
  void Type(char ch) {
    if (pos_ == width_ + 1 || (insert_ && len_ == width_)) {
      pc_.speaker().Bell();
      return;
    }
    const auto at = static_cast<std::size_t>(pos_ - 1);
    if (insert_) {
      buffer_.insert(at, 1, ch);
      buffer_.pop_back();
      ++len_;
    } else {
      buffer_[at] = ch;
      if (pos_ == len_ + 1) ++len_;
    }
    ++pos_;
    Draw();
  }

  // Removes the character before the cursor; an emptied field starts
  // afresh, and at place 1 inside a text there is nothing to remove.
  void Backspace() {
    if (pos_ == 1 && len_ > 0) return;
    if (len_ <= 1) {
      Start();
      return;
    }
    --pos_;
    RemoveAt(pos_);
  }

  void RemoveAt(int place) {
    buffer_.erase(static_cast<std::size_t>(place - 1), 1);
    buffer_.push_back(fill_);
    --len_;
    Draw();
  }

  void Draw() {
    std::string shown = buffer_.substr(0, static_cast<std::size_t>(len_));
    shown.append(static_cast<std::size_t>(width_ - len_), fill_);
    PrintAt(pc_, shown, row_, column_, attribute_);
  }

  Platform& pc_;
  int row_, column_, attribute_, width_;
  char fill_;
  std::string buffer_;
  int len_ = 0, pos_ = 1;
  bool insert_ = false;
};

// Waits for a keystroke; between polls a right click alone becomes an Esc
// in the keyboard buffer, and `between` runs.
std::string WaitForKey(Platform& pc, int mouse_flag, const std::function<void()>& between) {
  for (;;) {
    std::string key = pc.PollKey();
    if (!key.empty()) return key;
    if (mouse_flag != 0) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(pc, row, column, buttons);
      if (buttons == MouseDriver::kRight) StuffKeys(pc, "\x1B");
    }
    between();
  }
}

}  // namespace

void InputField(Platform& pc, int row, int column, int attribute, std::string& text, int width,
                int& fill_character, int& exit_code, int mouse_flag,
                const std::function<bool(int& row, int& column)>& moved) {
  if (fill_character < 1 || fill_character > 255) fill_character = 32;
  // A field never runs past its row: the places that would not show are
  // not offered.
  const int rows = pc.video().Rows(), columns = pc.video().Columns();
  const bool on_screen = row >= 1 && row <= rows && column >= 1 && column <= columns;
  width = on_screen ? std::clamp(width, 0, columns - column + 1) : 0;

  Field field(pc, row, column, attribute, width, static_cast<char>(fill_character));
  field.Start();
  const auto between = [&] {
    int new_row = row, new_column = column;
    if (!moved || !moved(new_row, new_column)) return;
    row = new_row;
    column = new_column;
    field.MoveTo(row, column);
  };
  for (;;) {
    field.PlaceCursor();
    if (!field.Handle(WaitForKey(pc, mouse_flag, between), exit_code)) break;
  }
  text = field.Text();
  HideCursor(pc);
  pc.video().SetCursorPosition(0, 0);
}

}  // namespace talemo
