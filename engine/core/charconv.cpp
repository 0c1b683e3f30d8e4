/*
 * Converts floats to and from text with the contract of std::to_chars and std::from_chars. Where
 * libc++ does not announce the floating-point versions, the fallbacks do the same work through
 * snprintf and strtof, with extra steps where the C functions behave differently.
 */
#include "engine/core/charconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
#define LUMORA_FLOAT_CHARCONV 0
#else
#define LUMORA_FLOAT_CHARCONV 1
#endif

namespace engine {

namespace charconv_fallback {

std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision) {
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                       : format == std::chars_format::scientific ? "%.*e"
                                                                 : "%.*g";
    // snprintf ends its text with a null that to_chars does not write, so it prints here and only
    // the characters are copied out.
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, pattern, precision, static_cast<double>(value));
    // Nothing is written to the caller's range on failure. For example, 0.5 in fixed format with
    // precision 2 gives "0.50", so n is 4 and a range of 3 is refused.
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    // from_chars takes no leading space, no plus sign and no hexadecimal prefix.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    // strtof needs a terminating null, which the caller's range may lack.
    std::string text(first, last);
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    // strtof would read hexadecimal, so the text is cut after the zero: "0x1F" becomes "0", giving
    // 0 with the end at the x.
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    if (text.size() > digits && (text[digits] == '+' || text[digits] == '-'))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // look like a new one.
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // The end still lies past the number, but value keeps what it held before.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace charconv_fallback

std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision) {
#if LUMORA_FLOAT_CHARCONV
    return std::to_chars(first, last, value, format, precision);
#else
    return charconv_fallback::toChars(first, last, value, format, precision);
#endif
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
#if LUMORA_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return charconv_fallback::fromChars(first, last, value);
#endif
}

}  // namespace engine
