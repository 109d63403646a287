// The form a text file came in: its encoding, its line ends and whether its
// last line ended, noted at a load so that a save writes the text back in it.
#pragma once

#include <string>
#include <string_view>

#include "surface/cp437.h"

namespace editor {

constexpr char kEndOfText = 26;  // ^Z: nothing after it is text

enum class TextEncoding { Cp437, Utf8 };
enum class LineEnd { CrLf, Lf, Cr };
// What --encoding asked for: each file's encoding guessed, or one for all.
enum class EncodingChoice { Guess, Cp437, Utf8 };

struct TextForm {
  TextEncoding encoding = TextEncoding::Cp437;
  LineEnd line_end = LineEnd::CrLf;
  bool last_line_ended = true;   // a line end followed the last line
  bool byte_order_mark = false;  // UTF-8 that began with U+FEFF
  // UTF-8 only: the control codes that keep their meaning in the buffer
  // (1-8, 11, 14-19, 22-25, 28-31, 127) stand for their pictures (☺, ↑, ⌂),
  // unless the file held one of them as a raw control code: then they are
  // those codes, and a picture of one is a character the buffer cannot hold.
  bool control_pictures = true;
};

// The choice named by the option's value: "utf8", "cp437", or anything else
// (the option was not given) for a guess.
EncodingChoice EncodingChoiceNamed(std::string_view name);

// The form of a file, from the first bytes of it that were read (`cut` when
// more followed), and its text in `text`: the bytes up to a ^Z, without a
// UTF-8 byte order mark and without a character cut short where the read
// stopped. UTF-8 is guessed when the text is well-formed UTF-8 holding a byte
// over 127; the first line end found (CR LF, LF or CR) gives the line ends,
// CR LF when there is none. Never fails.
TextForm DetectTextForm(std::string_view bytes, EncodingChoice choice, bool cut, std::string_view& text);

// The form of a file that does not exist yet: code page 437 with CR LF, or
// UTF-8 with LF when UTF-8 was asked for.
TextForm NewTextForm(EncodingChoice choice);

// The form as the window's title shows it: "UTF-8 LF", "437 CRLF".
std::string TextFormName(const TextForm& form);

std::string_view LineEndBytes(LineEnd end);

// The codes below 128 that the form's UTF-8 writes and reads as their pictures.
surface::PicturedCodes PicturedCodesOf(const TextForm& form);

}  // namespace editor
