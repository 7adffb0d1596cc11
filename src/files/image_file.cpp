/*
 * Converts between image files and an image held as hex-digit text. Pex files carry the raw bytes
 * and Rox files carry the hex digits as text. FormatOfName chooses the format from a name's last
 * three letters. ImageFromFileBytes dispatches to the reader for that format, and
 * FileBytesForImage does the reverse for saving. Each failure carries one message, in English or
 * Chinese, naming the exact line and character where reading stopped.
 */
#include "files/image_file.h"

#include <cctype>

#include "image/hex.h"

namespace zr {

ImageFileFormat FormatOfName(std::string_view fileName) {
    // Only the last three characters count, in any case, so "a.pex" and "A.PEX" are both Pex;
    // names under three characters are Unknown.
    if (fileName.size() < 3) return ImageFileFormat::Unknown;
    std::string end(fileName.substr(fileName.size() - 3));
    for (char& c : end) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (end == "PEX") return ImageFileFormat::Pex;
    if (end == "ROX") return ImageFileFormat::Rox;
    return ImageFileFormat::Unknown;
}

namespace {

Failure FailIn(Language lang, std::string english, std::string chinese) {
    return Fail(lang == Language::Chinese ? std::move(chinese) : std::move(english));
}

} // namespace

Result<std::string> ImageFromPex(const std::vector<uint8_t>& bytes, Language lang) {
    // Any other size is refused, an empty file included.
    if (bytes.size() != size_t(kImageBytes))
        return FailIn(lang, "a data file holds exactly 512 bytes; this one holds " + std::to_string(bytes.size()),
                      "数据文件应为 512 字节，此文件为 " + std::to_string(bytes.size()) + " 字节");
    return BytesToHex(bytes);
}

namespace {

// The length of the UTF-8 character at text[i] (1 for a byte that starts none).
size_t Utf8Length(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Lead bytes C2-DF start two bytes, E0-EF three and F0-F7 four; everything else, C0, C1 and F8
    // upward included, counts as one byte.
    const size_t n = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    // A sequence cut short by the end of the text, or a following byte outside 80-BF, also counts
    // as a single byte, so each bad byte is reported alone.
    if (n == 1 || i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

std::string HexByte(unsigned char b) {
    const char digits[] = "0123456789ABCDEF";
    // High nibble then low nibble: 0x7F gives "0x7F".
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// A refused character as a person recognises it: the character itself where it prints.
void DescribeCharacter(std::string_view ch, std::string& english, std::string& chinese) {
    // `ch` is never empty here: the caller passes at least one byte.
    const auto b = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && b == ' ') {
        english = "a space";
        chinese = "空格";
    } else if (ch.size() == 1 && b == '\t') {
        english = "a tab";
        chinese = "制表符";
    } else if (ch.size() == 1 && (b < 0x20 || b == 0x7F)) {
        english = "the control character " + HexByte(b);
        chinese = "控制字符 " + HexByte(b);
    } else if (ch.size() == 1 && b >= 0x80) {
        english = "the byte " + HexByte(b) + " (not UTF-8 text)";
        chinese = "字节 " + HexByte(b) + "（不是UTF-8文本）";
    } else {
        // Printable ASCII and whole multi-byte characters are shown quoted as they stand.
        english = chinese = "'" + std::string(ch) + "'";
    }
}

std::string Where(int line, int character, Language lang) {
    if (lang == Language::Chinese) return "第 " + std::to_string(line) + " 行第 " + std::to_string(character) + " 个字符：";
    return "line " + std::to_string(line) + ", character " + std::to_string(character) + ": ";
}

} // namespace

Result<std::string> ImageFromRox(std::string_view text, Language lang) {
    // A leading UTF-8 byte order mark is dropped before line and character counting begins.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string digits;
    digits.reserve(size_t(kImageDigits));
    int line = 1, lastLine = 1, lastCharacter = 0;
    size_t i = 0;
    while (i < text.size()) {
        // One line, without its break; its trailing blanks are not part of it.
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        size_t contentEnd = end;
        while (contentEnd > i && (text[contentEnd - 1] == ' ' || text[contentEnd - 1] == '\t')) --contentEnd;
        int character = 0;
        for (size_t k = i; k < contentEnd;) {
            const size_t n = Utf8Length(text, k);
            // Characters are counted from 1 and per UTF-8 character, so the position matches what
            // an editor shows.
            ++character;
            if (n != 1 || !IsHexDigit(text[k])) {
                std::string english, chinese;
                DescribeCharacter(text.substr(k, n), english, chinese);
                return FailIn(lang, Where(line, character, Language::English) + english + " is not a hexadecimal digit",
                              Where(line, character, Language::Chinese) + chinese + " 不是十六进制数字");
            }
            // Checked before appending, so the error points at the first digit beyond a full
            // image.
            if (digits.size() == size_t(kImageDigits)) {
                return FailIn(lang,
                              Where(line, character, Language::English) +
                                  "an image ends after 1024 hexadecimal digits; this archive goes on",
                              Where(line, character, Language::Chinese) + "内存数据只有1024位十六进制数字，此存档仍有更多");
            }
            // Digits are stored upper-cased, so "ab" and "AB" read alike.
            digits.push_back(char(std::toupper(static_cast<unsigned char>(text[k]))));
            k += n;
        }
        // Blank lines leave lastLine alone, so a short archive is reported at its last digit
        // rather than at a trailing empty line.
        if (contentEnd > i) {
            lastLine = line;
            lastCharacter = character;
        }
        // CR LF, a lone CR and a lone LF each end one line.
        i = end;
        if (i < text.size()) {
            // A CR directly followed by LF is consumed as one break, so CR LF counts one line, not
            // two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            ++line;
        }
    }
    // A file with no digits at all gets its own message, apart from one that ends early.
    if (digits.empty()) return FailIn(lang, "the archive file holds no hexadecimal digits", "存档文件中没有十六进制数字");
    if (digits.size() < size_t(kImageDigits)) {
        const std::string n = std::to_string(digits.size());
        return FailIn(lang,
                      Where(lastLine, lastCharacter, Language::English) + "the archive ends after " + n +
                          " hexadecimal digits; an image is 1024 hexadecimal digits",
                      Where(lastLine, lastCharacter, Language::Chinese) + "存档在第 " + n + " 位十六进制数字处结束，内存数据应为1024位");
    }
    return digits;
}

Result<std::string> ImageFromFileBytes(ImageFileFormat format, const std::vector<uint8_t>& bytes, Language lang) {
    switch (format) {
    case ImageFileFormat::Pex: return ImageFromPex(bytes, lang);
    case ImageFileFormat::Rox:
        // The bytes are viewed as characters in place for the text reader.
        return ImageFromRox(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), lang);
    case ImageFileFormat::Unknown: break;
    }
    return FailIn(lang, "the file name ends neither in .Pex nor in .Rox", "文件名的结尾既不是 .Pex 也不是 .Rox");
}

std::optional<std::vector<uint8_t>> FileBytesForImage(ImageFileFormat format, std::string_view image) {
    const auto text = NormalizeImage(image);
    // An image NormalizeImage does not accept yields no bytes at all.
    if (!text) return std::nullopt;
    if (format == ImageFileFormat::Pex) return HexToBytes(*text);
    if (format == ImageFileFormat::Rox) {
        std::vector<uint8_t> out(text->begin(), text->end());
        // Rox digits are written on one line ended by CR LF; the reader treats that break as a
        // line end, so the file reads back the same.
        out.push_back('\r');
        out.push_back('\n');
        return out;
    }
    return std::nullopt;
}

} // namespace zr
