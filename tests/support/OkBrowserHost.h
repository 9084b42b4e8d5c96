#pragma once

#include <QStringList>

#include "GEDBrowserHost.h"

// A GEDCOM browser host that answers every warning with OK and records what
// the browser shows.
class OkBrowserHost : public GEDBrowserHost {
public:
    QStringList log, warnings;
    void logLine(const QString& text, LogColour) override { log << text; }
    void warn(const QString& text) override { warnings << text; }
    bool warnDiscard(const QString& text) override {
        warnings << text;
        return false;
    }
    bool askYesNo(const QString&) override { return false; }
    void showInformation(const QString&) override {}
    void setClipboardText(const QString&) override {}
    void editPlaceKeys(PlaceKeyClass&) override {}
};
