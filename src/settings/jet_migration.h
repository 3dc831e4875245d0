#pragma once

#include <QString>

// A store moving to this program brings its real Jet (Access) files. When the working file, or the
// reference file it is recreated from, is one, the installer is asked once whether to convert it; the
// conversion shows a progress bar when it takes longer than a moment.

// The working file of folder is a real Jet file: asks, and on Yes converts it in place, keeping the real
// file beside it as 브렐포스식음_jet원본.MDB. True when the folder now holds a working file of ours;
// false when declined or failed, with a message saying why and nothing changed.
bool OfferWorkingFileConversion(const QString& folder);

// The working file is missing and the reference file of folder is a real Jet file: asks, and on Yes
// makes the working file by converting the reference, which stays as it is. True when the working file
// now exists; false when declined or failed, with a message saying why and nothing made.
bool OfferReferenceConversion(const QString& folder);
