#include "forms/MyImages.h"

#include <QHash>

// The resources live in this static library; registering them here makes sure the linker keeps
// them for whoever asks for an image. Q_INIT_RESOURCE declares a function, so it stays outside
// any namespace.
static void InitResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(MyImages);
        return true;
    }();
    (void)done;
}

namespace {

QString PathOf(const QString& name) {
    return QStringLiteral(":/duvo/images/%1.png").arg(name);
}
} // namespace

QIcon MyImages::Named(const char* name) {
    InitResources();
    // One icon per name, so that every user shares it (and tests can tell them apart by cacheKey()).
    static QHash<QString, QIcon> icons;
    const QString key = QString::fromLatin1(name);
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, QIcon(PathOf(key)));
    return *it;
}

QIcon MyImages::Icon() {
    return Named("Icon");
}

QIcon MyImages::analysis() {
    return Named("analysis");
}

QIcon MyImages::action() {
    return Named("action");
}

QIcon MyImages::actionDone() {
    return Named("actionDone");
}

QImage MyImages::Get(const QString& name) {
    InitResources();
    for (const char* known : {"Icon", "analysis", "action", "actionDone"})
        if (name == QLatin1String(known))
            return QImage(PathOf(name));
    return {};
}
