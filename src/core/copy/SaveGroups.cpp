#include "core/copy/SaveGroups.h"

#include "core/copy/SaveTexts.h"
#include "core/families/Family.h"
#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

const GroupOffer* offer(int deviceType, SaveGroup group) {
    const Family* family = familyOfController(deviceType);
    if (!family) return nullptr;
    for (const GroupOffer& o : family->groups) {
        if (o.group == group) return &o;
    }
    return nullptr;
}

} // namespace

std::vector<SaveGroup> offeredGroups(int deviceType) {
    std::vector<SaveGroup> groups;
    if (const Family* family = familyOfController(deviceType)) {
        for (const GroupOffer& o : family->groups) groups.push_back(o.group);
    }
    return groups;
}

bool groupOffered(int deviceType, SaveGroup group) { return offer(deviceType, group) != nullptr; }

ItemListSource itemListSource(int deviceType, SaveGroup group) {
    const GroupOffer* o = offer(deviceType, group);
    return o ? o->list : ItemListSource::None;
}

bool itemChoiceOffered(int deviceType, SaveGroup group) {
    const GroupOffer* o = offer(deviceType, group);
    return o && o->list != ItemListSource::None && o->oneItem;
}

std::string noGroupReason(int deviceType) {
    const Family* family = familyOfController(deviceType);
    if (family && !family->read) return St(SaveText::NoReadForUnitLibrary);
    return "Data of the " + OperationTypeName(deviceType) + " cannot be saved to a file.";
}

} // namespace ctl
