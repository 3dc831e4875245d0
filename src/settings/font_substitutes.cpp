#include "settings/font_substitutes.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

namespace {

struct FontSubstitute {
    const char* face;     // the name settings store, compared without letter case
    const char* standIn;  // the face shown when that one is not installed
};

constexpr FontSubstitute kSubstitutes[] = {
    // Latin faces and their metric-compatible equivalents (fonts-liberation2)
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    // Korean Windows faces: proportional ones by NanumGothic or NanumMyeongjo, fixed-pitch ones ("체")
    // by NanumGothicCoding
    {"굴림", "NanumGothic"},
    {"Gulim", "NanumGothic"},
    {"돋움", "NanumGothic"},
    {"Dotum", "NanumGothic"},
    {"맑은 고딕", "NanumGothic"},
    {"Malgun Gothic", "NanumGothic"},
    {"굴림체", "NanumGothicCoding"},
    {"GulimChe", "NanumGothicCoding"},
    {"돋움체", "NanumGothicCoding"},
    {"DotumChe", "NanumGothicCoding"},
    {"바탕체", "NanumGothicCoding"},
    {"BatangChe", "NanumGothicCoding"},
    {"궁서체", "NanumGothicCoding"},
    {"GungsuhChe", "NanumGothicCoding"},
    {"바탕", "NanumMyeongjo"},
    {"Batang", "NanumMyeongjo"},
    {"궁서", "NanumMyeongjo"},
    {"Gungsuh", "NanumMyeongjo"},
};

// The widest a name label grows into the room before it; a longer name is drawn smaller.
constexpr int kMaximumNameWidth = 150;
constexpr int kMinimumNameWidth = 73;
constexpr int kNamePadding = 8;

}  // namespace

bool IsInstalledFamily(const QString& family) {
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

QString StandInFor(const QString& face) {
    if (IsInstalledFamily(face))
        return QString();
    for (const FontSubstitute& entry : kSubstitutes)
        if (face.compare(QString::fromUtf8(entry.face), Qt::CaseInsensitive) == 0) {
            const QString standIn = QString::fromUtf8(entry.standIn);
            return IsInstalledFamily(standIn) ? standIn : QString();
        }
    return QString();
}

QString ShownFamily(const QString& face) {
    const QString standIn = StandInFor(face);
    return standIn.isEmpty() ? face : standIn;
}

void ShowFaceName(QLabel* label, const QString& face) {
    label->setText(face);
    QFont font = label->font();
    font.setFamily(ShownFamily(face));
    // The name is shown whole: the label grows into the room before it, and a name longer still is
    // drawn smaller.
    font.setPointSizeF(9);
    const auto needed = [&] { return QFontMetrics(font).horizontalAdvance(face) + kNamePadding; };
    while (needed() > kMaximumNameWidth && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setFixedWidth(qBound(kMinimumNameWidth, needed(), kMaximumNameWidth));
    const QString standIn = StandInFor(face);
    label->setToolTip(standIn.isEmpty()
                          ? face
                          : QStringLiteral("%1 (이 컴퓨터에 없어 %2(으)로 보여 줍니다)").arg(face, standIn));
}
