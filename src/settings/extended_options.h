#pragma once

#include <QStringList>
#include <QVariant>
#include <optional>

class FrmPOS_식음환경설정;
struct PageDef;

// The 기타옵션 column of the settings row: 85 positional lines, each a key text, a value and CR LF. The
// lines are declared on the page rows of their controls (OptionLines()); the key texts are part of the
// stored format, and readers go by position and never compare them.

// The text from the screen: every line's key text, its value as written, CR LF.
QString OptionsText(const FrmPOS_식음환경설정& window);
// Sets window.ExtendedOptionsText from the screen.
void BuildExtendedOptions(FrmPOS_식음환경설정& window);

// The values of the stored text's lines in line order (element 0 is line 1): each the text after the
// line's first "=", trimmed of spaces, keys never looked at. Nothing for NULL or a text without a single
// CR LF, which is not taken at all.
std::optional<QStringList> ExtendedOptionValues(const QVariant& storedText);

// Sets the controls of the 85 lines from the stored text (an invalid QVariant for NULL), read by
// ExtendedOptionValues. A missing line or a value its rule cannot convert keeps its control as it was.
// Returns the names of the lines whose value converts but cannot be shown (a check box state of 7); the
// lines after them are read all the same.
// With Hold, lines of a page not built yet are only checked: the window holds the row for that page.
// onlyPage limits the work to one page's lines (the page just built, showing the row held for it).
enum class UnbuiltPages { Build, Hold };
QStringList ApplyExtendedOptions(FrmPOS_식음환경설정& window, const QVariant& storedText,
                                 UnbuiltPages unbuilt = UnbuiltPages::Build,
                                 const PageDef* onlyPage = nullptr);

// How a person is told which line: "기타옵션 41행 (주문전테이크아웃 선택)".
QString OptionLineName(int line);
