#pragma once

#include <QString>
#include <QStringList>

// The card networks' hosts, fixed in the program. Documentation addresses (192.0.2.0/24) route nowhere:
// the substitute libraries we test with never connect.
inline constexpr char kKcpHost[] = "192.0.2.10";
inline constexpr int kKcpPort = 9976;
inline constexpr char kSmatroHost[] = "192.0.2.20";
inline constexpr int kSmatroPort = 5500;

// What every task reads from the settings screen at the moment its button is pressed, saved or not.
struct VanTaskInputs {
    QString terminalNumber;  // as typed; each task trims it or not
    QString businessNumber;  // without any "-", otherwise untouched
};

// The screen's texts of 단말기번호 and 사업자번호 as the tasks take them.
VanTaskInputs VanTaskInputsFrom(const QString& terminalText, const QString& businessText);

// The entries of the task list 콤보작업선택, in list order.
QStringList VanTaskEntries();

// The click of 버튼부가장비: runs the task whose entry text matches `selected` exactly. An entry without
// a task (the KOCES ones) and an empty selection do nothing. Each task shows its own outcome.
void RunVanTask(const QString& selected, const VanTaskInputs& inputs);
