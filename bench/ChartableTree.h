#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include <QString>

#include "QuietReporter.h"
#include "SVGApplications.h"
#include "SVGTree.h"

// A tree as the chart run takes it in the benchmarks: the shipped
// applications definitions of `share`, a reporter that shows nothing, the
// tree loaded from its file, then the header settings a benchmark asks for
// with the display settings and enabled applications that follow from them.
// The chart run is made on it as ChartRun(t.tree, t.apps, t.reporter, share).
struct ChartableTree {
    explicit ChartableTree(const QString& share) {
        apps.Initialise(share, reporter);
        tree.setReporter(&reporter);
        tree.setApplications(&apps);
    }
    void load(const QString& file) { tree.LoadFile(std::make_shared<SVGDisplay>(), file, false); }
    void set(std::initializer_list<std::pair<const char*, const char*>> settings) {
        for (const auto& [name, value] : settings) tree.GetSettings().set(QLatin1String(name), QLatin1String(value));
        tree.GetDisplay()->Init(tree.GetSettings());
        tree.SetAppDict(apps.Load(tree.GetSettings()));
    }

    QuietReporter reporter;
    SVGApplications apps;
    SVGTree tree;
};
