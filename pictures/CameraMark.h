#pragma once

#include <QIcon>

// A log entry's image with a small camera in its corner, telling that the entry has pictures.
class CameraMark {
public:
    // One icon per image, so that the tree's users can tell them apart by cacheKey().
    static QIcon On(const QIcon& image);
};
