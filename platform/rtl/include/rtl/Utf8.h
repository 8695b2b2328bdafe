/*
** rtl/Utf8.h: UTF-8 text by code points.
**
** Text is UTF-8 std::string everywhere; where a caller counts characters it counts code
** points. A byte that does not start a valid sequence counts as one character of its own, so
** every function here is total (no input is undefined behaviour). Positions are 0-based here;
** the VCL-style routines of SysUtils.h (Pos, Copy) are 1-based on top of these.
*/
#ifndef TAVRO_RTL_UTF8_H
#define TAVRO_RTL_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

// Number of code points.
std::size_t Utf8Length(std::string_view s);
// Up to count code points from code point start (0-based); empty when start is past the end.
std::string Utf8Substr(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
// Byte offset of code point index (0-based); s.size() when index is at or past the end.
std::size_t Utf8ByteOffset(std::string_view s, std::size_t index);
// Code point index of byte offset (counts the characters that start before it).
std::size_t Utf8CharIndex(std::string_view s, std::size_t byteOffset);
// Decodes the code point at byte position pos and advances pos past it. An invalid byte
// decodes as U+FFFD and advances by one. pos must be < s.size().
char32_t Utf8Next(std::string_view s, std::size_t& pos);
// Appends the UTF-8 form of cp (U+FFFD for values that are no code point).
void Utf8Append(std::string& out, char32_t cp);
std::u32string Utf8Decode(std::string_view s);
std::string Utf8Encode(std::u32string_view s);
bool Utf8IsValid(std::string_view s);

// Case of one code point: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
char32_t UnicodeUpper(char32_t cp);
char32_t UnicodeLower(char32_t cp);
// The base letter of an accented Latin letter ('ã' -> 'a'); other code points unchanged.
char32_t UnicodeBaseLetter(char32_t cp);

#endif  // TAVRO_RTL_UTF8_H
