/// @file lines.h Cutting a file's text into its lines, the one way every reader of our files does.
#pragma once

#include <string_view>

/// How a file's lines end: with LF alone (a CR is part of the line), or with CR LF or LF as
/// editors on either system leave them.
enum class LineEnds { Lf, CrLf };

/// Takes the first line off `text`: everything before its LF, or the whole text where no LF
/// follows; with CR LF ends a CR at the line's end is left out. `text` keeps what follows the LF.
/// Returns whether an LF ended the line.
inline bool TakeLine(std::string_view& text, std::string_view& line, LineEnds ends)
{
    const std::size_t lf = text.find('\n');
    const bool ended = lf != std::string_view::npos;
    line = text.substr(0, ended ? lf : text.size());
    text.remove_prefix(ended ? lf + 1 : text.size());
    if (ends == LineEnds::CrLf && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return ended;
}
