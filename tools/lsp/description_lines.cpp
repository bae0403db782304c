/*
 * Tells a description's kind from the end of its name, and walks a line description to find where
 * its general section gives way to the body. The change goes one way: once in the body, no later
 * line is examined.
 */
#include "tools/lsp/description_lines.h"

#include "model/caratteri.h"
#include "model/form1.h"
#include "tools/description/folder_names.h"
#include "tools/system/source_text.h"

std::optional<Description> description_of(std::string_view path) {
  if (name_ends_with(path, fine_nome_linea)) return Description::line;
  if (name_ends_with(path, fine_nome_treno)) return Description::train;
  return std::nullopt;
}

std::optional<Description> description_of(const Document& document) {
  return description_of(document.path.empty() ? document.uri : document.path);
}

std::vector<Section> line_sections(Description description, std::string_view text) {
  SourceText lines(text);
  std::vector<Section> sections;
  bool started = false;  // "[generale]" met
  Section section = description == Description::line ? Section::general : Section::train;
  for (int n = 1; n <= lines.line_count(); ++n) {
    if (section == Section::general) {
      auto fields = line_fields(lines.line(n));
      auto first = keyword_field(fields);
      // A line of comments alone leaves field empty, so it neither starts nor ends the general
      // section.
      std::string_view field = first ? unquoted(fields[*first].text) : std::string_view{};
      if (!started && contiene(field, "[generale]")) {
        // The line that starts the section cannot also end it, though it holds both brackets:
        // "[generale]" is general, and the next keyword field with "[" and "]" is already body.
        started = true;
      } else if (started && field.find('[') != std::string_view::npos &&
                 field.find(']') != std::string_view::npos) {
        section = Section::body;
      }
    }
    sections.push_back(section);
  }
  return sections;
}

std::optional<size_t> keyword_field(const std::vector<LineField>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!comment_field(fields[i].text)) return i;
  }
  return std::nullopt;
}
