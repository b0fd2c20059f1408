// The choice of how window images reach the X server, made from the environment before the
// application object exists.
#include "framework/ImageTransfer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace {

// Runs ChooseImageTransfer on one environment variable set in turn to several values or left
// unset, and compares what the variable holds afterwards. An unset variable becomes 1, a 0 is
// removed, and the other values tried stay as they were.
constexpr const char* Variable = "QT_XCB_NO_MITSHM";

std::optional<QByteArray> current() {
    // Asked first because qgetenv returns an empty array both for an unset variable and for one
    // set to nothing, two cases the table keeps apart.
    if (!qEnvironmentVariableIsSet(Variable)) return std::nullopt;
    return qgetenv(Variable);
}

void set(const std::optional<QByteArray>& value) {
    if (value) {
        qputenv(Variable, *value);
    } else {
        qunsetenv(Variable);
    }
}

TEST(ImageTransfer, SendsThroughTheConnectionUnlessTheUserChose) {
    const std::optional<QByteArray> saved = current();
    struct Case {
        const char* what;
        std::optional<QByteArray> before, after;
    };
    const Case cases[] = {
        {"not set: no shared memory", std::nullopt, QByteArray("1")},
        {"0 keeps the shared memory", QByteArray("0"), std::nullopt},
        {"1 stays", QByteArray("1"), QByteArray("1")},
        {"any other value stays Qt's", QByteArray("yes"), QByteArray("yes")},
        {"empty stays Qt's", QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.before);
        ChooseImageTransfer();
        EXPECT_EQ(current(), c.after);
    }
    set(saved);
}

} // namespace
