// Emscripten 3.1.6 ships libc++ 13, which lacks std::to_chars and
// std::from_chars for floating point (added in libc++ 14 and 20). The web
// build force-includes this header so the shared code stays standard C++.
#pragma once

#ifdef __cplusplus
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 20000
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {
namespace brellow_compat {

// The C locale is the only one in the module, so strtod reads '.' as from_chars does.
template <typename T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // from_chars takes no leading space, '+' or hex prefix (general format).
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N')) {
        return {first, errc::invalid_argument};
    }
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = static_cast<T>(first[0] == '-' ? -0.0 : 0.0);
        return {p + 1, errc{}};
    }
    char buffer[128];
    const size_t length = static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first)
                                                                                : sizeof buffer - 1;
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, &end))
                                                 : static_cast<T>(std::strtod(buffer, &end));
    if (end == buffer) return {first, errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

// The shortest text that reads back as the same value, as std::to_chars
// writes it: fixed or scientific, whichever is shorter, fixed on a tie
// ("10", not "1e+01"; "1e+12", not "1000000000000").
template <typename T>
int ShortestRoundTrip(char* buffer, size_t size, const char* format, int firstPrecision, T value) {
    int written = 0;
    for (int precision = firstPrecision; precision <= 60; ++precision) {
        written = std::snprintf(buffer, size, format, precision, static_cast<double>(value));
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                                   : static_cast<T>(std::strtod(buffer, nullptr));
        if (back == value || !std::isfinite(value)) break;
    }
    return written;
}

template <typename T>
to_chars_result ToChars(char* first, char* last, T value) {
    char scientific[80], fixed[400];
    const int scientificLength = ShortestRoundTrip(scientific, sizeof scientific, "%.*e", 0, value);
    const int fixedLength = ShortestRoundTrip(fixed, sizeof fixed, "%.*f", 0, value);
    const bool useFixed = std::isfinite(value) && fixedLength > 0 && fixedLength <= scientificLength;
    const char* text = useFixed ? fixed : scientific;
    const int written = useFixed ? fixedLength : scientificLength;
    if (written < 0 || written > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(written));
    return {first + written, errc{}};
}

}  // namespace brellow_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return brellow_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return brellow_compat::FromChars(first, last, value);
}

#if _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, double value) {
    return brellow_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return brellow_compat::ToChars(first, last, value);
}
#endif

}  // namespace std

#endif
#endif
