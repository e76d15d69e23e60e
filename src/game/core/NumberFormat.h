// Short display of whole amounts: at most three leading digits, one digit
// after a point, and a magnitude suffix (1.2K, 12.3M, 999.9T, 1.0Q, 1.0a).
// Works on the decimal digits as text and cuts, never rounds. No state: each
// user holds its own instance.
//
// Inputs the game never passes are shown this way: a fraction is dropped
// (cut toward zero); a negative amount is a minus and the short form of its
// magnitude (-1234 is -1.2K); amounts of 10^15 and more use the exact digits
// of their whole part rather than an exponent form (10^15 is 1.0Q, 10^18 is
// 1.0a); NaN and infinities show "0".
#pragma once

#include <string>
#include <string_view>

namespace brellow {

class NumberFormat {
public:
    /// The short form of `number`.
    [[nodiscard]] std::string Format(double number) const;
    /// Writes the short form into `out`, without allocating when out's
    /// capacity holds it (the in-run display calls this every frame).
    void Format(double number, std::string& out) const;

    /// The digits of the whole part of `number`, with a leading minus when negative.
    [[nodiscard]] std::string RemoveDecimals(double number) const;
    /// Lower-cased `number` up to its first '.' (a saved coin text back to whole digits).
    [[nodiscard]] std::string RoundOffDecimal(std::string_view number) const;

    /// The short form of a digit string, optionally with a leading minus.
    [[nodiscard]] std::string FormatNumberString(std::string_view number) const;
    /// Short form of a 4- to 6-digit string: "12.3K".
    [[nodiscard]] std::string FormatThousands(std::string_view number) const;
    /// Short form of a string of 7 or more digits: "12.3M".
    [[nodiscard]] std::string FormatGeneral(std::string_view number) const;
    /// Suffix for a digit string by its length: "K", "M", "B", "T", "Q", then procedural.
    [[nodiscard]] std::string GetSuffixForNumber(std::string_view number) const;
    /// "a" for 1 to "z" for 26, then "aa" (27) to "zz" (702); empty outside 1..702.
    [[nodiscard]] std::string GetProceduralSuffix(int numberOfThousandsAfterQ) const;
    /// leadingNumbers + "." + decimals + suffix.
    [[nodiscard]] std::string CreateNumericalFormat(std::string_view leadingNumbers, std::string_view decimals,
                                                    std::string_view suffix) const;

private:
    void AppendNumberString(std::string_view number, std::string& out) const;
};

}  // namespace brellow
