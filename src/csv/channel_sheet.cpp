/*
 * Builds the printable channel sheet as one HTML string: a heading with the model, a one-row table
 * of identity fields, a bordered grid with one row per channel slot, a paragraph of settings, and
 * blank lines to sign. Every text from the sheet or the captions passes through HtmlEscaped before
 * it joins the markup, either directly or through Cell. The helpers below therefore take raw text.
 */
#include "csv/channel_sheet.h"

#include "app/captions.h"
#include "channels/channel_table.h"
#include "csv/channel_values.h"

namespace zr {

// Replaces only the four characters that could open a tag, start an entity or end a double-quoted
// attribute. Every other byte, UTF-8 included, is copied unchanged.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// Escapes the text before wrapping it, so callers pass plain text. The tag defaults to a data
// cell, and the heading row passes th.
std::string Cell(const std::string& text, const char* tag = "td") {
    return std::string("<") + tag + ">" + HtmlEscaped(text) + "</" + tag + ">";
}

// A caption without the colon its label carries in the window.
std::string Label(CaptionId id, Language lang) {
    std::string t = Caption(id, lang);
    // The full-width colon is tried first. A caption ending in either colon loses it once.
    for (const char* colon : {"：", ":"})
        if (t.ends_with(colon)) t.resize(t.size() - std::string_view(colon).size());
    return t;
}

// A caption and its value, with the colon of the language: one kind in a sheet.
std::string Labelled(const std::string& label, const std::string& value, Language lang) {
    return label + Say(lang, "：", ": ") + value;
}

std::string Entry(ListId list, int index, Language lang) {
    const auto entries = ListCaptions(list, lang);
    // An index the list lacks, such as -1 or 7 in a four-entry list, is printed as its number
    // rather than dropped.
    return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : std::to_string(index);
}

} // namespace

std::string ChannelSheetHtml(const ChannelSheet& s, Language lang) {
    std::string h = "<html><body>";
    h += "<h2>" + HtmlEscaped(s.model) + Say(lang, " 对讲机信道表", " channel table") + "</h2>";
    h += "<table cellpadding='4'><tr>";
    h += Cell(Labelled(Say(lang, "型号", "Model"), s.model, lang)) + Cell(Labelled(Label(CaptionId::Serial, lang), s.serial, lang)) +
         Cell(Labelled(Label(CaptionId::VersionLabel, lang), s.version, lang)) +
         Cell(Labelled(Say(lang, "打印日期", "Printed"), s.date, lang));
    h += "</tr></table>";

    h += "<table border='1' cellspacing='0' cellpadding='4' width='100%'><thead><tr>";
    for (int c = 0; c < kGridColumns; ++c) h += Cell(Caption(HeadingId(c), lang), "th");
    h += "</tr></thead>";
    // Channels are numbered from 1 while the grid is indexed from 0, so slot i reads grid[i - 1].
    for (int i = 1; i <= kMaxChannels; ++i) {
        const ChannelRow& r = s.grid[size_t(i - 1)];
        h += "<tr>" + Cell(std::to_string(i));
        // A slot without a receive frequency prints as a row of empty cells, whatever its other
        // texts hold.
        for (const std::string* text : {&r.rxFreq, &r.txFreq, &r.rxTone, &r.txTone, &r.power, &r.rxSignal, &r.txSignal})
            h += Cell(r.rxFreq.empty() ? std::string() : *text);
        h += "</tr>";
    }
    h += "</table>";

    const RadioSettings& v = s.settings;
    h += "<p>";
    h += HtmlEscaped(Labelled(Label(CaptionId::SquelchLabel, lang), std::to_string(v.squelch), lang)) + " &nbsp; ";
    // A time-out of 0 prints the language's off text instead of a number. sysDev below likewise
    // maps 0 to 2.5 kHz and any other value to 5 kHz.
    h += HtmlEscaped(Labelled(Label(CaptionId::TOTLabel, lang), v.tot == 0 ? TotOffText(lang) : std::to_string(v.tot), lang)) +
         " &nbsp; ";
    h += HtmlEscaped(Labelled(Label(CaptionId::VoxLabel, lang), Entry(ListId::Vox, v.vox, lang), lang)) + " &nbsp; ";
    h += HtmlEscaped(Labelled(Label(CaptionId::SaveLabel, lang), Entry(ListId::PowerSave, v.powerSave, lang), lang)) +
         " &nbsp; ";
    h += HtmlEscaped(Labelled(Label(CaptionId::SysDevLabel, lang), v.sysDev == 0 ? "2.5 kHz" : "5 kHz", lang));
    h += "</p><p><br/>";
    h += HtmlEscaped(Say(lang, "编程人：", "Programmed by: ")) + "____________________ &nbsp; ";
    h += HtmlEscaped(Say(lang, "日期：", "Date: ")) + "______________ &nbsp; ";
    h += HtmlEscaped(Say(lang, "客户：", "Customer: ")) + "____________________";
    h += "</p></body></html>";
    return h;
}

} // namespace zr
