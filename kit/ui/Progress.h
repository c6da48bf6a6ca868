#pragma once

#include <QString>
#include <memory>

class QProgressDialog;

namespace kit {

// A progress bar for a long operation, shown only once it has taken half a second, so that a
// short one shows nothing. Set() reports the progress and tells whether the user let it go on.
class Progress {
public:
    explicit Progress(const QString& text);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Set(int done, int total);
    bool Canceled() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace kit
