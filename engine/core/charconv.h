#pragma once

#include <charconv>

namespace engine {

// Floating-point to_chars / from_chars in the "C" locale's form. Standard libraries that lack
// them (libc++ before they were done, as in Emscripten 3.1.6) get a fallback over snprintf and
// strtof; the fallback is compiled everywhere so that it is tested against the real thing.
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

namespace charconv_fallback {
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
}  // namespace charconv_fallback

}  // namespace engine
