/*
 * Hands out icon handles from a map that owns each loaded icon until the program exits, so
 * repeated calls for an id return the same pointer.
 */
#include "platform/icon.h"

#include <map>
#include <memory>

#include "platform/framework_constants.h"
#include "platform/qt/icon_image.h"
#include "platform/qt/resource_path.h"
#include "platform/resources.h"

namespace {

// The desktop's standard icon, in logical pixels.
constexpr int kStandardIconSize = 32;

}  // namespace

HICON LoadIcon(int iconId) {
    static std::map<int, std::unique_ptr<IconImage>> loaded;
    if (const auto found = loaded.find(iconId); found != loaded.end()) {
        return found->second.get();
    }
    if (!FindResource(RT_GROUP_ICON, iconId)) {
        return nullptr;
    }
    QIcon icon(QString::fromStdString(ResourcePath(RT_GROUP_ICON, iconId)));
    if (icon.isNull()) {
        return nullptr;
    }
    // The entry is made only once the icon has loaded, so a failed id is looked up afresh next
    // time.
    auto& slot = loaded[iconId];
    slot = std::make_unique<IconImage>(std::move(icon));
    return slot.get();
}

int GetSystemMetrics(int index) {
    // Any other index gives 0.
    return index == SM_CXICON || index == SM_CYICON ? kStandardIconSize : 0;
}
