#include "game/core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace brellow {
namespace {

constexpr int kLetters = 26;
constexpr int kMaxProcedural = kLetters * (kLetters + 1);  // "zz"
// The largest double has 309 whole digits.
constexpr std::size_t kDigitBuffer = 320;

char Letter(int position) { return static_cast<char>('a' + position - 1); }

// Digits of the whole part of `number` into `buffer`, as a view of it.
std::string_view WholeDigits(double number, char (&buffer)[kDigitBuffer]) {
    if (!std::isfinite(number)) return "0";
    const double whole = std::trunc(number);
    if (whole == 0.0) return "0";  // also -0.4, which would print "-0"
    // A double's whole part is an integer that %.0f prints exactly, where a
    // 15-digit general format would switch to an exponent from 10^15 on.
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return {buffer, static_cast<std::size_t>(length)};
}

}  // namespace

std::string NumberFormat::Format(double number) const {
    std::string out;
    Format(number, out);
    return out;
}

void NumberFormat::Format(double number, std::string& out) const {
    char buffer[kDigitBuffer];
    out.clear();
    AppendNumberString(WholeDigits(number, buffer), out);
}

std::string NumberFormat::RemoveDecimals(double number) const {
    char buffer[kDigitBuffer];
    return std::string(WholeDigits(number, buffer));
}

std::string NumberFormat::RoundOffDecimal(std::string_view number) const {
    std::string text(number.substr(0, number.find('.')));
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string NumberFormat::FormatNumberString(std::string_view number) const {
    std::string out;
    AppendNumberString(number, out);
    return out;
}

void NumberFormat::AppendNumberString(std::string_view number, std::string& out) const {
    if (!number.empty() && number.front() == '-') {
        out += '-';
        number.remove_prefix(1);
    }
    // The pieces are a few characters: they stay in std::string's inline
    // buffer, so this allocates nothing beyond `out` itself.
    if (number.size() <= 3) {
        out.append(number);
    } else if (number.size() <= 6) {
        out.append(FormatThousands(number));
    } else {
        out.append(FormatGeneral(number));
    }
}

std::string NumberFormat::FormatThousands(std::string_view number) const {
    const std::size_t leading = number.size() - 3;
    return CreateNumericalFormat(number.substr(0, leading), number.substr(leading, 1), "K");
}

std::string NumberFormat::FormatGeneral(std::string_view number) const {
    const std::size_t leading = (number.size() - 7) % 3 + 1;
    return CreateNumericalFormat(number.substr(0, leading), number.substr(leading, 1), GetSuffixForNumber(number));
}

std::string NumberFormat::GetSuffixForNumber(std::string_view number) const {
    static constexpr const char* kNamed[] = {"", "K", "M", "B", "T", "Q"};
    constexpr int kNamedCount = static_cast<int>(std::size(kNamed));
    const int thousands = number.empty() ? 0 : static_cast<int>((number.size() - 1) / 3);
    if (thousands < kNamedCount) return kNamed[thousands];
    return GetProceduralSuffix(thousands - (kNamedCount - 1));
}

std::string NumberFormat::GetProceduralSuffix(int n) const {
    if (n < 1 || n > kMaxProcedural) return {};
    if (n <= kLetters) return std::string(1, Letter(n));
    const char second = n % kLetters == 0 ? 'z' : Letter(n % kLetters);
    return {Letter((n - 1) / kLetters), second};
}

std::string NumberFormat::CreateNumericalFormat(std::string_view leadingNumbers, std::string_view decimals,
                                                std::string_view suffix) const {
    std::string text;
    text.append(leadingNumbers).append(".").append(decimals).append(suffix);
    return text;
}

}  // namespace brellow
