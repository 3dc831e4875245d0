#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The serial devices a terminal has, as the serial-port tester lists them for the installer.

struct SerialDevice {
    // The device's path, or for a COM<n> link of the program folder whose device is not listed, the
    // path the link names.
    QString path;
    // The entries of the tester's port list that open this device ("COM1", "COM3, COM5"); empty when
    // none does.
    QString ports;
    // What the system says of the device (a USB adapter's product, its serial/by-id name), or what the
    // link is.
    QString description;
    // A COM<n> link whose device is gone (a USB adapter unplugged).
    bool missing = false;

    bool operator==(const SerialDevice&) const = default;
};

// USB adapters (ttyUSB*, ttyACM*) and the ttyS* ports the system has hardware for, found in
// deviceFolder (the system's /dev), then the program folder's COM<n> links to anything else. Each with
// the COM1..COM<comPorts> entries that open it, by the serial layer's own mapping.
QList<SerialDevice> FindSerialDevices(const QString& deviceFolder, int comPorts);

// The folders a change of that list shows in: the device folder, its serial/by-id folder when there
// is one, and the program folder.
QStringList SerialDeviceFolders(const QString& deviceFolder);

// A cheap fingerprint of those folders' serial names (and whether a link's device exists); it changes
// when a device or link comes or goes.
QString SerialDeviceSignature(const QString& deviceFolder);
