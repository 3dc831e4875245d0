/*
 * Lists a terminal's serial devices for the port tester. It takes the USB adapters and the present
 * on-board ports of the device folder, then adds the program folder's COM<n> links whose target is
 * not among them. For each device it finds the COM numbers that CommPort::devicePath maps to it by
 * comparing canonical paths. It takes a description from QSerialPortInfo, or failing that the
 * serial/by-id name. SerialDeviceSignature gives a cheap text of the same folders, so a caller can
 * tell when to list again.
 */
#include "devices/serial_devices.h"

#include "platform/serial/comm_port.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>
#include <algorithm>

namespace {

const QStringList kUsbPatterns = {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")};
const QString kOnboardPattern = QStringLiteral("ttyS*");

QString byIdFolder(const QString& deviceFolder) {
    return QDir(deviceFolder).filePath(QStringLiteral("serial/by-id"));
}

// QDir::System is included so that character-device nodes and broken links appear; entries come
// sorted by name.
QStringList entries(const QString& folder, const QStringList& patterns) {
    return QDir(folder).entryList(patterns, QDir::System | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// COM<n> entries of the program folder by their number.
QMap<int, QString> comLinks() {
    // One to three digits without a leading zero are accepted, COM1 to COM999; COM0, COM01 and
    // COM1.bak are skipped.
    static const QRegularExpression name(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    QMap<int, QString> links;
    const QDir folder(platform::ui::programFolder());
    for (const QString& entry : entries(folder.path(), {QStringLiteral("COM*")})) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            links.insert(match.captured(1).toInt(), folder.filePath(entry));
    }
    return links;
}

// ttyS0 before ttyS10, ttyS* before ttyUSB*.
bool byNameAndNumber(const QString& a, const QString& b) {
    // A name splits into its text and trailing digits: ttyS10 is ("ttyS", 10). Texts compare
    // first, so ttyACM0 < ttyS0 < ttyUSB0, and then the numbers, so ttyS2 < ttyS10. A name with no
    // digits counts as 0.
    static const QRegularExpression split(QStringLiteral("^(.*?)(\\d*)$"));
    const QRegularExpressionMatch x = split.match(a);
    const QRegularExpressionMatch y = split.match(b);
    if (x.captured(1) != y.captured(1))
        return x.captured(1) < y.captured(1);
    return x.captured(2).toLongLong() < y.captured(2).toLongLong();
}

// The device paths of the folder worth listing: every USB adapter, and the on-board ports the system
// knows to be there (Linux makes ttyS0..ttyS31 whether or not a port exists behind them).
QStringList devicePaths(const QString& deviceFolder, const QHash<QString, QSerialPortInfo>& known) {
    // A system without a device folder (Windows) names its ports itself.
    if (!QFileInfo(deviceFolder).isDir()) {
        QStringList paths;
        for (const QSerialPortInfo& port : known)
            paths << port.systemLocation();
        std::sort(paths.begin(), paths.end(), byNameAndNumber);
        return paths;
    }
    // USB names are taken whatever the system reports; a ttyS* name is taken only when
    // QSerialPortInfo reported a port of that name.
    QStringList names = entries(deviceFolder, kUsbPatterns);
    for (const QString& name : entries(deviceFolder, {kOnboardPattern}))
        if (known.contains(name))
            names << name;
    std::sort(names.begin(), names.end(), byNameAndNumber);
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(deviceFolder).filePath(name);
    return paths;
}

QString describe(const QString& path, const QHash<QString, QSerialPortInfo>& known,
                 const QHash<QString, QString>& byId) {
    // The lookup uses the file name, the key that availablePorts filled. An unknown path gives an
    // empty QSerialPortInfo and so contributes no words.
    const QSerialPortInfo info = known.value(QFileInfo(path).fileName());
    QStringList words;
    if (!info.description().isEmpty())
        words << info.description();
    // The manufacturer is left out when it repeats the description.
    if (!info.manufacturer().isEmpty() && info.manufacturer() != info.description())
        words << info.manufacturer();
    // The by-id name is used only when the system gave neither a description nor a manufacturer.
    if (words.isEmpty() && byId.contains(QFileInfo(path).canonicalFilePath()))
        words << byId.value(QFileInfo(path).canonicalFilePath());
    return words.join(QStringLiteral(" · "));
}

// The stable names udev gives USB adapters (serial/by-id), by the device they point to.
QHash<QString, QString> byIdNames(const QString& deviceFolder) {
    QHash<QString, QString> names;
    const QDir folder(byIdFolder(deviceFolder));
    // Each by-id link is keyed by the path it resolves to, so a device's canonical path finds its
    // stable name.
    for (const QString& entry : folder.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        names.insert(QFileInfo(folder.filePath(entry)).canonicalFilePath(), entry);
    return names;
}

}  // namespace

QList<SerialDevice> FindSerialDevices(const QString& deviceFolder, int comPorts) {
    QHash<QString, QSerialPortInfo> known;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        known.insert(port.portName(), port);
    const QMap<int, QString> links = comLinks();

    // Which COM entries open which device, as the serial layer maps them.
    QList<int> numbers;
    // Every tester entry COM1..COM<comPorts> is checked, plus any higher-numbered COM link in the
    // program folder.
    for (int n = 1; n <= comPorts; ++n)
        numbers << n;
    for (int n : links.keys())
        if (n > comPorts)
            numbers << n;
    QMap<QString, QStringList> opens;
    for (int n : numbers) {
        // Canonical paths let a link and the node it points to compare equal. A path that resolves
        // to nothing gives an empty string and is skipped.
        const QString device = QFileInfo(platform::serial::CommPort::devicePath(n)).canonicalFilePath();
        if (!device.isEmpty())
            opens[device] << QStringLiteral("COM%1").arg(n);
    }

    QList<SerialDevice> devices;
    QSet<QString> listed;
    const QHash<QString, QString> byId = byIdNames(deviceFolder);
    for (const QString& path : devicePaths(deviceFolder, known)) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // The canonical path is remembered so that a COM link to a listed device adds no row of
        // its own.
        listed.insert(canonical);
        devices << SerialDevice{path, opens.value(canonical).join(QStringLiteral(", ")),
                                describe(path, known, byId)};
    }

    // Links to what the folder does not list (a socat pty, another folder) or to nothing any more.
    QMap<QString, qsizetype> linkRows;
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        const QFileInfo info(link.value());
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty() && listed.contains(canonical))
            continue;
        // A symlink is shown by its target text, which can be read even when the device is gone; a
        // plain entry is shown by its own path.
        const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
        const QString port = QStringLiteral("COM%1").arg(link.key());
        // Links naming the same target share one row: COM13 and then COM14 pointing to one pty
        // give the ports "COM13, COM14".
        if (linkRows.contains(target)) {
            devices[linkRows.value(target)].ports += QStringLiteral(", ") + port;
            continue;
        }
        // The row's index is kept so that later links to the same target extend its ports.
        linkRows.insert(target, devices.size());
        // An empty canonical path means the target does not exist, so the row is marked missing
        // and says so.
        const bool missing = canonical.isEmpty();
        devices << SerialDevice{
            target, port,
            missing ? QStringLiteral("장치 없음: %1 연결이 가리키는 장치가 없습니다.").arg(port)
                    : QStringLiteral("프로그램 폴더의 %1 연결").arg(port),
            missing};
    }
    return devices;
}

QStringList SerialDeviceFolders(const QString& deviceFolder) {
    QStringList folders{deviceFolder};
    if (QFileInfo(byIdFolder(deviceFolder)).isDir())
        folders << byIdFolder(deviceFolder);
    folders << platform::ui::programFolder();
    return folders;
}

// One line per name: every ttyUSB*, ttyACM* and ttyS* node, every by-id entry, then each COM link
// with + when its target exists and - when it does not. A link whose device vanishes changes the
// text even though its name stays the same.
QString SerialDeviceSignature(const QString& deviceFolder) {
    QStringList names = entries(deviceFolder, kUsbPatterns + QStringList{kOnboardPattern});
    names << entries(byIdFolder(deviceFolder), {});
    const QDir program(platform::ui::programFolder());
    for (const QString& link : entries(program.path(), {QStringLiteral("COM*")}))
        names << link + (QFileInfo(program.filePath(link)).exists() ? u'+' : u'-');
    return names.join(u'\n');
}
