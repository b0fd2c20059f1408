#include "ImageTransfer.h"

#include <QByteArray>
#include <QtGlobal>

void ChooseImageTransfer() {
    constexpr const char* NoSharedMemory = "QT_XCB_NO_MITSHM";
    if (!qEnvironmentVariableIsSet(NoSharedMemory)) {
        qputenv(NoSharedMemory, "1");
    } else if (qgetenv(NoSharedMemory) == "0") {
        // Qt reads any value as "no shared memory".
        qunsetenv(NoSharedMemory);
    }
}
