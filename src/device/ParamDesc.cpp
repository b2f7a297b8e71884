/*
 * Implements the parameter-descriptor helpers and the status-word codec. ChoiceCount counts a
 * null-terminated name list, and TruncCounts turns scaled values into whole editor counts. The
 * StatusWord functions read and build the ">" plus four hex digits text, and every read goes
 * through Digit, so short or missing text reads as zeros.
 */
#include "device/ParamDesc.h"

#include <cmath>

namespace tarvo {

int ParamDesc::ChoiceCount() const
{
    int n = 0;
    // A descriptor without Choices counts 0 names; otherwise the count stops at the first null
    // entry.
    if (Choices)
        while (Choices[n])
            ++n;
    return n;
}

double TruncCounts(double counts)
{
    // Values arrive as decimal texts held in single precision: 23.4 becomes 23.39999..., whose
    // 234 counts must not truncate to 233. Snap to a whole count within representation error.
    const double nearest = std::round(counts);
    // Example: 23.4 held in single precision scales to about 233.99999. Rounding gives 234 and the
    // gap is under 0.01, so 234 is returned. A value of 233.7 is 0.3 away and truncates to 233.
    if (std::fabs(counts - nearest) < 0.01)
        return nearest;
    return std::trunc(counts);
}

namespace StatusWord {

int DigitValue(char c)
{
    int code = static_cast<unsigned char>(c);
    // Example: 'A' is 65; minus 7 gives 58, whose low four bits are 10. Lowercase 'a' (97) gives
    // 90, also 10 after the mask.
    if (code > '9')
        code -= 7;
    return code & 0x0F;
}

int Digit(const std::string& text, int n)
{
    // Position 0 holds the ">" marker, so n starts at 1, and a text of n characters or fewer
    // yields 0.
    if (n < 1 || static_cast<size_t>(n) >= text.size())
        return 0;
    return DigitValue(text[static_cast<size_t>(n)]);
}

bool Bit(const std::string& text, int n, int bit) { return (Digit(text, n) & bit) != 0; }

char HexChar(int value)
{
    value &= 0x0F;
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

std::string Compose(const std::string& current, const uint8_t setMask[4], const uint8_t clearMask[4])
{
    std::string out(1, '>');
    for (int n = 1; n <= 4; ++n) {
        const int c = Digit(current, n);
        // The clear mask is applied after the set mask, so a bit present in both masks ends up
        // cleared.
        out.push_back(HexChar((c | setMask[n - 1]) & ~clearMask[n - 1]));
    }
    return out;
}

unsigned Word16(const std::string& text)
{
    unsigned w = 0;
    for (int n = 1; n <= 4; ++n)
        w = (w << 4) | static_cast<unsigned>(Digit(text, n));
    return w;
}

}  // namespace StatusWord

}  // namespace tarvo
