/*
 * Runs the fallback number reader and writer beside std::from_chars and std::to_chars on the same
 * input and expects the same error code and the same value or text, and for reading the same
 * stopping place. The standard library is the reference in these comparisons, so it must have the
 * floating-point versions itself.
 */
#include "engine/core/charconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <system_error>

namespace {

// The end is kept as an offset because each parse call gets its own copy of the text, and pointers
// into two copies cannot be compared.
struct Parsed {
    std::errc ec;
    std::ptrdiff_t used;
    float value;
};

template <class F>
Parsed parse(F from, const std::string& text) {
    // No case spells -42, so a failed read that still writes to v shows up.
    float v = -42;
    const auto r = from(text.data(), text.data() + text.size(), v);
    return {r.ec, r.ptr - text.data(), v};
}

}  // namespace

// The fallback (used where the standard library has no floating-point from_chars) reads what
// std::from_chars reads and rejects what it rejects, stopping at the same place.
TEST(CharConv, TheFallbackReadsNumbersAsTheStandardDoes) {
    const char* cases[] = {"1",    "0.5",  "-0.25", ".5",   "1e3", "2.5E-2", "0x1A", "-0x1",
                           "12ab", " 1",   "+1",    "",     "-",   "abc",    "1,0",  "0.000001",
                           "inf",  "-inf", "nan",   "1e99", "--1", "-+1"};
    for (const char* c : cases) {
        SCOPED_TRACE(std::string("\"") + c + "\"");
        // std::from_chars is overloaded and cannot be passed by name alone, so a lambda picks the
        // float version.
        const Parsed want = parse(
            [](const char* a, const char* b, float& v) { return std::from_chars(a, b, v); }, c);
        const Parsed got = parse(engine::charconv_fallback::fromChars, c);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.used, want.used);
        // Unchanged (-42) where nothing was read; NaN reads as NaN.
        EXPECT_TRUE(got.value == want.value || (std::isnan(got.value) && std::isnan(want.value)))
            << got.value << " vs " << want.value;
    }
}

TEST(CharConv, TheFallbackWritesNumbersAsTheStandardDoes) {
    struct Case {
        float v;
        std::chars_format format;
        int precision;
    };
    const Case cases[] = {
        {0.5f, std::chars_format::general, 7},  {1234567.0f, std::chars_format::general, 7},
        {1e-7f, std::chars_format::general, 7}, {0.1f, std::chars_format::fixed, 6},
        {-2.25f, std::chars_format::fixed, 2},  {3.0f, std::chars_format::scientific, 3}};
    for (const Case& c : cases) {
        char want[64], got[64];
        const auto w = std::to_chars(want, want + sizeof want, c.v, c.format, c.precision);
        const auto g =
            engine::charconv_fallback::toChars(got, got + sizeof got, c.v, c.format, c.precision);
        ASSERT_EQ(g.ec, w.ec);
        // Neither call ends its text with a zero, so the returned pointer marks the end.
        EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr));
    }
    // "0.125" needs five characters and only three fit.
    char tiny[3];
    EXPECT_EQ(engine::charconv_fallback::toChars(tiny, tiny + sizeof tiny, 0.125f,
                                                 std::chars_format::fixed, 3)
                  .ec,
              std::errc::value_too_large);
}
