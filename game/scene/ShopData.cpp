/*
 * Reads the shop's JSON files into plain structures and refuses bad data before anything is built
 * from it. LoadShopData drives the order: the layout is read first, then the tuning, then the
 * staff data, which needs the finished layout. Types and ranges are checked member by member while
 * reading. Rules that span several members, such as unique names and bindings that resolve, are
 * checked at the end on the filled structures, with the JSON nodes still at hand so that an error
 * can point to the exact place.
 */
#include "game/scene/ShopData.h"

#include "framework/Utilities/DataReader.h"
#include "game/scene/ShopDriveThru.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using ShopRanges::kWorld;
using Velmora::Utilities::DataNode;

// The order matters, because later limits come from earlier values: the wall height feeds the
// segments, the floor size bounds the camera inset, and the table count bounds the unlock spots.
// Lists are appended to, so the layout passed in must be fresh.
void ReadLayout(const DataNode& root, ShopLayout& l) {
    const DataNode floor = root.Object("floor");
    l.floorSize = floor.Vec2("size", ShopRanges::kMinFloor, ShopRanges::kMaxFloor);
    // The fallback is the value the layout already holds, so the default colour is defined in the
    // structure and not here.
    l.floorColor = floor.ColorOr("color", l.floorColor);

    const DataNode walls = root.Object("walls");
    l.wallHeight = walls.Float("height", 0.1f, 20.0f);
    l.wallThickness = walls.Float("thickness", 0.05f, 5.0f);
    l.wallColor = walls.ColorOr("color", l.wallColor);
    // A segment without its own height takes the common wall height, which is why that is read
    // first.
    const DataNode segments = walls.Array("segments", 0, 256);
    for (std::size_t i = 0; i < segments.size(); ++i)
        l.walls.push_back({segments[i].Vec2("from", -kWorld, kWorld), segments[i].Vec2("to", -kWorld, kWorld),
                           segments[i].FloatOr("height", l.wallHeight, 0.1f, 20.0f)});

    l.entrance = root.Vec3("entrance", -kWorld, kWorld);
    l.spawnPoint = root.Vec3("spawnPoint", -kWorld, kWorld);
    l.exit = root.Vec3("exit", -kWorld, kWorld);
    // At least one spot is required, so the queue's path is never built without a waypoint.
    const DataNode queue = root.Array("queue", 1, 12);
    for (std::size_t i = 0; i < queue.size(); ++i)
        l.queue.push_back(queue[i].AsVec3(-kWorld, kWorld));

    const DataNode player = root.Object("player");
    l.playerId = player.String("id");
    l.playerPosition = player.Vec3("position", -kWorld, kWorld);

    const DataNode camera = root.Object("camera");
    l.cameraYaw = camera.Float("yaw", -360.0f, 360.0f);
    l.cameraPitch = camera.Float("pitch", 10.0f, 89.0f);
    l.cameraDistance = camera.Float("distance", 2.0f, 200.0f);
    l.cameraFieldOfView = camera.Float("fieldOfView", 10.0f, 120.0f);
    // Within half the floor, or the view's centre would have nowhere to be.
    l.cameraInset = camera.Float("inset", 0.0f, std::min(l.floorSize.x, l.floorSize.y) / 2.0f);

    const DataNode pieces = root.Object("pieces");
    l.counterTop = pieces.Float("counterTop", 0.1f, 3.0f);
    l.tablePile = pieces.Vec3("tablePile", -10.0f, 10.0f);
    l.seatDistance = pieces.Float("seatDistance", 0.3f, 10.0f);
    const DataNode zones = root.Object("zones");
    // The size is required, while the offset may be left out and then means a zone centred on its
    // object.
    auto zone = [&](const char* key) {
        const DataNode z = zones.Object(key);
        return ShopLayout::Zone{z.Vec3("size", 0.1f, 20.0f),
                                z.Has("offset") ? z.Vec3("offset", -10.0f, 10.0f) : glm::vec3(0.0f)};
    };
    // The zones are filled by position, and all have the same type. This order must match the
    // member order in the structure; a swap would still compile and give objects each other's
    // zones.
    l.zones = {zone("machine"), zone("table"), zone("pile"),           zone("unlockSpot"),
               zone("bin"),     zone("exit"),  zone("driveThruPiece"), zone("tutorialMarker")};

    const DataNode machines = root.Array("machines", 1, 32);
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const DataNode m = machines[i];
        // Filled by position as well, so a new member in the structure has to be added at the
        // matching place here.
        l.machines.push_back({m.String("name"), m.Vec3("position", -kWorld, kWorld),
                              m.FloatOr("yaw", 0.0f, -360.0f, 360.0f), m.Int("slots", 1, 16)});
    }

    const DataNode tables = root.Array("tables", 1, 64);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const DataNode t = tables[i];
        l.tables.push_back({t.String("id"), t.String("moneyId"), t.Vec3("position", -kWorld, kWorld),
                            t.FloatOr("yaw", 0.0f, -360.0f, 360.0f), t.Int("seats", 1, 8), t.Bool("open")});
    }

    const DataNode spots = root.Array("unlockSpots", 0, 128);
    // The table list has at least one entry, so this is never negative. Three tables allow the
    // indices 0 to 2.
    const int lastTable = static_cast<int>(l.tables.size()) - 1;
    // For each table, the index of the spot that guards it, or -1 while none does. It serves both
    // the duplicate check in the loop and the check for unguarded tables after it.
    std::vector<int> guards(l.tables.size(), -1);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const DataNode s = spots[i];
        // The mere presence of the member marks a drive-thru spot, and the table index is then not
        // read at all.
        const bool lane = s.Has("guards");
        if (lane && s.String("guards") != "driveThru")
            s.Member("guards").Expected("\"driveThru\", or no member for a spot that guards a table");
        // A table of -1 stands for the drive-thru; AddUnlockSpots in the builder makes its choice
        // by that sign.
        ShopLayout::UnlockSpot spot{s.String("id"), s.Vec3("position", -kWorld, kWorld),
                                    lane ? -1 : s.Int("table", 0, lastTable),
                                    s.Int("price", 0, 1'000'000'000), s.Bool("discovered")};
        // Drive-thru spots leave the loop here, because -1 must not reach the guards lookup below.
        if (lane) {
            if (!root.Has("driveThru")) s.FailAt("guards", "expected a drive-thru in the layout to guard");
            l.unlockSpots.push_back(spot);
            continue;
        }
        auto& guard = guards[static_cast<std::size_t>(spot.table)];
        // The builder gives an open table nothing to unlock, so a spot naming one would find no
        // entity to act on.
        if (l.tables[static_cast<std::size_t>(spot.table)].open)
            s.FailAt("table", "expected the index of a table that is not open from the start, got " +
                                  std::to_string(spot.table));
        // With spots 0 and 1 both naming table 2, the first stores 0 in guards[2] and the second
        // is refused, which keeps one price per table.
        if (guard >= 0)
            s.FailAt("table", "expected one spot per table (table " + std::to_string(spot.table) +
                                  " is guarded twice)");
        guard = static_cast<int>(i);
        l.unlockSpots.push_back(spot);
    }
    // Can only run once all spots are read. With tables 1 and 2 closed and a single spot naming
    // table 1, guards is {-1, 0, -1} and table 2 is reported.
    for (std::size_t i = 0; i < l.tables.size(); ++i)
        if (!l.tables[i].open && guards[i] < 0)
            tables[i].Fail("expected an open table, or an unlock spot that guards it (none names table " +
                           std::to_string(i) + ")");

    // Only the four strings are taken here. Whether they name anything is left to CheckBindings,
    // which needs every spot and table.
    const DataNode bindings = root.Array("bindings", 0, 256);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const DataNode b = bindings[i];
        l.bindings.push_back(
            {b.String("publisher"), b.String("event"), b.String("target"), b.String("operation")});
    }

    // Optional as a whole, but once present each entry has to be complete and in range.
    if (root.Has("reserved")) {
        const DataNode reserved = root.Array("reserved", 0, 64);
        for (std::size_t i = 0; i < reserved.size(); ++i)
            l.reserved.push_back({reserved[i].String("name"), reserved[i].Vec3("center", -kWorld, kWorld),
                                  reserved[i].Vec3("size", 0.0f, ShopRanges::kMaxFloor)});
    }
    if (root.Has("props")) {
        static const std::set<std::string> shapes{"box", "sphere", "cylinder", "capsule", "cone"};
        const DataNode props = root.Array("props", 0, 256);
        for (std::size_t i = 0; i < props.size(); ++i) {
            const DataNode p = props[i];
            ShopLayout::Prop prop{p.String("shape"), p.Vec3("position", -kWorld, kWorld),
                                  p.Vec3("size", 0.01f, 100.0f), p.Color("color")};
            // Shapes are matched exactly, so a different case such as "Box" is refused.
            if (!shapes.contains(prop.shape))
                p.Member("shape").Expected("a shape of box, sphere, cylinder, capsule or cone");
            l.props.push_back(prop);
        }
    }
    // The flag tells a missing bin from one placed at the origin, which the position alone could
    // not.
    if (root.Has("bin")) {
        l.hasBin = true;
        l.binPosition = root.Vec3("bin", -kWorld, kWorld);
    }
    // Called last, with tables, spots and floor already in the layout it receives.
    ReadDriveThruAndTutorial(root, l);
}

// No member has a fallback here, unlike the colours in the layout: every value is asked for
// through the plain readers with a fixed range.
void ReadTuning(const DataNode& root, ShopTuning& t) {
    const DataNode store = root.Object("store");
    t.price = store.Int("price", 1, 1'000'000);
    t.initialCurrency = store.Int("initialCurrency", 0, 1'000'000'000);
    const DataNode player = root.Object("player");
    t.playerSpeed = player.Float("movementSpeed", 0.5f, 50.0f);
    t.playerCapacity = player.Int("capacity", 1, 100);
    t.pickupDelay = player.Float("pickupDelay", 0.0f, 60.0f);
    t.pickupSpeed = player.Float("pickupSpeed", 0.01f, 1000.0f);
    t.dropDelay = player.Float("dropDelay", 0.0f, 60.0f);
    t.dropSpeed = player.Float("dropSpeed", 0.01f, 1000.0f);
    const DataNode machine = root.Object("machine");
    t.machineRate = machine.Float("productionRate", 0.01f, 100.0f);
    t.machineLayers = machine.Int("maxLayers", 1, 20);
    t.cupHeight = root.Object("cup").Float("height", 0.01f, 2.0f);
    const DataNode customer = root.Object("customer");
    t.customerSpeed = customer.Float("speed", 0.1f, 50.0f);
    t.productUseTime = customer.Float("productUseTime", 0.0f, 60.0f);
    t.minSitTime = customer.Float("minSitTime", 0.0f, 600.0f);
    // The lower limit is the minimum just read, so the pair can't be reversed. With a minimum of
    // 20 the maximum must lie between 20 and 600.
    t.maxSitTime = customer.Float("maxSitTime", t.minSitTime, 600.0f);
    const DataNode money = root.Object("money");
    t.billsPerProduct = money.Int("billsPerProduct", 1, 100);
    t.billsPerPack = money.Int("billsPerPack", 1, 500);
    t.billMaxRotation = money.Float("maxRotation", 0.0f, 180.0f);
    t.paymentDuration = root.Object("unlock").Float("paymentDuration", 1.0f, 10'000.0f);
    t.vibrationDelay = root.Object("vibrations").Float("delay", 0.0f, 10.0f);
    const DataNode offline = root.Object("offline");
    t.offline.cupsPerStaffMinute = offline.Float("cupsPerStaffMinute", 0.0f, 600.0f);
    t.offline.cupsPerSeatMinute = offline.Float("cupsPerSeatMinute", 0.0f, 600.0f);
    // The upper limit is one week in minutes, 7 * 24 * 60 = 10080. The cap must be at least 1,
    // while the panel threshold may be 0.
    t.offline.capMinutes = offline.Int("capMinutes", 1, 7 * 24 * 60);
    t.offline.panelMinutes = offline.Int("panelMinutes", 0, 7 * 24 * 60);
}

// Saveable identifiers key the save file: two entities with one identifier would overwrite each other.
void CheckIdentifiers(const DataNode& root, const ShopLayout& l) {
    std::map<std::string, std::string> seen; // identifier -> where it was first given
    // Records who uses an identifier and refuses a second use. An existing entry is not
    // overwritten by emplace, so the error can name both places: a moneyId repeated in table 2 is
    // reported there, with table 0 as the earlier one.
    auto claim = [&](const std::string& id, const DataNode& at, const std::string& member) {
        const auto [it, fresh] = seen.emplace(id, at.pointer() + "/" + member);
        if (!fresh)
            at.FailAt(member, "expected a saveable identifier not used elsewhere, got '" + id +
                                  "' (also at " + it->second + ")");
    };
    claim(l.playerId, root.Object("player"), "id");
    // The nodes are walked beside the filled lists. Index i means the same entry in both, because
    // ReadLayout appends exactly one item per element.
    const DataNode tables = root.Array("tables");
    for (std::size_t i = 0; i < l.tables.size(); ++i)
        claim(l.tables[i].moneyId, tables[i], "moneyId");
    const DataNode spots = root.Array("unlockSpots");
    for (std::size_t i = 0; i < l.unlockSpots.size(); ++i)
        claim(l.unlockSpots[i].id, spots[i], "id");
    // The drive-thru and the tutorial are optional, so they claim an identifier only when the
    // layout has them.
    if (l.driveThru.present) claim(l.driveThru.moneyId, root.Object("driveThru"), "moneyId");
    if (!l.tutorial.id.empty()) claim(l.tutorial.id, root.Object("tutorial"), "id");
    // Table ids are names and not save keys, yet they share the bindings' namespace with the
    // spots. They are compared last, when seen is complete, so a table can't carry the id of a
    // spot or of any pile, its own included.
    std::set<std::string> names;
    for (std::size_t i = 0; i < l.tables.size(); ++i)
        if (!names.insert(l.tables[i].id).second || seen.contains(l.tables[i].id))
            tables[i].FailAt("id", "expected a name not used elsewhere, got '" + l.tables[i].id + "'");
}

// Lists what each name can raise and do, then tests every binding against that list. It relies on
// CheckIdentifiers having run, because with a repeated name the later entry would replace the
// earlier one.
void CheckBindings(const DataNode& root, const ShopLayout& l) {
    using namespace ShopBindingNames;
    // name -> (events it raises, operations it offers)
    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> names;
    for (const auto& s : l.unlockSpots)
        names[s.id] = {{kOnUnlocked}, {kDiscover}};
    // Tables offer an operation but raise no event, so they can only be targets.
    for (const auto& t : l.tables)
        names[t.id] = {{}, {kUnlock}};
    // The set is sorted, so the message lists names in a stable order; an empty set reads as
    // "none" rather than as a blank.
    auto list = [](const std::set<std::string>& s) {
        std::string out;
        for (const auto& n : s)
            out += (out.empty() ? "" : ", ") + n;
        return out.empty() ? std::string("none") : out;
    };
    const DataNode bindings = root.Array("bindings");
    for (std::size_t i = 0; i < l.bindings.size(); ++i) {
        const auto& b = l.bindings[i];
        const DataNode at = bindings[i];
        // This has to leave the function by throwing, because the lines after each call
        // dereference the iterator that was just found missing.
        auto fail = [&](const std::string& member, const std::string& expected) {
            at.FailAt(member, "expected " + expected);
        };
        auto publisher = names.find(b.publisher);
        if (publisher == names.end())
            fail("publisher", "the name of an unlock spot or table, found '" + b.publisher + "'");
        // A table as publisher fails here and not at the name check: it is known, but its event
        // list is empty and shows as "none".
        if (!publisher->second.first.contains(b.event))
            fail("event", "an event of '" + b.publisher + "' (" + list(publisher->second.first) +
                              "), found '" + b.event + "'");
        auto target = names.find(b.target);
        if (target == names.end())
            fail("target", "the name of an unlock spot or table, found '" + b.target + "'");
        if (!target->second.second.contains(b.operation))
            fail("operation", "an operation of '" + b.target + "' (" + list(target->second.second) +
                                  "), found '" + b.operation + "'");
    }
}

} // namespace

// Returns only fully checked data; any problem leaves by an exception, so a caller never sees a
// half-filled result.
ShopData LoadShopData(const std::filesystem::path& directory,
                      const Velmora::Utilities::DataOverrides& overrides) {
    ShopData data;
    data.directory = directory;
    const std::string layoutFile = (directory / "layout.json").string();
    const std::string tuningFile = (directory / "tuning.json").string();
    // Overrides are applied while the file is read, so overridden values go through the same range
    // checks as those in the file.
    const nlohmann::json layoutJson = Velmora::Utilities::ReadDataFile(layoutFile, overrides);
    const nlohmann::json tuningJson = Velmora::Utilities::ReadDataFile(tuningFile, overrides);
    const DataNode layout(layoutJson, layoutFile);
    const DataNode tuning(tuningJson, tuningFile);
    // The root's type is tested before any member is read, so a file holding a list is reported as
    // such and not as a missing member.
    if (!layoutJson.is_object()) layout.Expected("an object");
    if (!tuningJson.is_object()) tuning.Expected("an object");
    ReadLayout(layout, data.layout);
    ReadTuning(tuning, data.tuning);
    // Takes the layout as filled by ReadLayout, so it can't move above that call.
    data.staff = LoadShopStaffData(directory, data.layout, overrides);
    const std::string staffFile = (directory / "staff.json").string();
    // Each read picks out the overrides meant for its own file, so one naming another file would
    // be dropped without a word. This loop makes a mistyped file name an error.
    for (const auto& change : overrides)
        if (!change.Matches(layoutFile) && !change.Matches(tuningFile) && !change.Matches(staffFile))
            throw Velmora::Utilities::DataError(change.file, change.pointer,
                                                "cannot set it: the shop has layout.json, tuning.json and "
                                                "staff.json, no such file");
    // Identifiers come first, since the binding check looks entries up by name and needs each name
    // to mean one thing.
    CheckIdentifiers(layout, data.layout);
    CheckBindings(layout, data.layout);
    return data;
}
