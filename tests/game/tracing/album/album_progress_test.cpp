/*
 * Compares two readers of the same preferences. The test boots a bare scene with the persistent
 * objects, writes entries through keys made by DataManager, then builds an AlbumProgress and asks
 * both readers the same questions. The writes must come first, as the album's reader is built from
 * the store as it stands.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preferences.h"
#include "game/core/root.h"
#include "game/tracing/album/album_progress.h"
#include "game/tracing/progress/data_manager.h"
#include "layouts/common/persistent.h"
#include "tests/support/scene_driver.h"

using lumora::AlbumProgress;
using lumora::DataManager;

// The album's one-query reading of the store says what DataManager says, key by key, for
// every kind of stored value: absent, ordinary, out of range, of the wrong type, malformed.
TEST(AlbumProgress, ReadsEveryStoredValueAsDataManagerDoes) {
    testing_support::SceneDriver d(false);
    engine::Engine& e = d.engine();
    e.scenes().define("Empty", [](engine::Engine& en) { layouts::addPersistentObjects(en); });
    ASSERT_TRUE(d.boot("Empty"));
    // Chosen before any key is built, so the entries below are the letters' own and the one under
    // angka stays foreign to them.
    lumora::Root::instance->jenisMenulis = "huruf";
    engine::Preferences& p = d.prefs();
    p.setInt(DataManager::GetStarsStrKey(e, 1), 1);
    p.setInt(DataManager::GetStarsStrKey(e, 2), 3);
    p.setInt(DataManager::GetStarsStrKey(e, 3), 9);
    p.setString(DataManager::GetStarsStrKey(e, 4), "2");
    p.setInt(DataManager::GetLockedStrKey(e, 1), 0);
    p.setInt(DataManager::GetLockedStrKey(e, 2), 1);
    p.setInt(DataManager::GetLockedStrKey(e, 3), 2);
    p.setString(DataManager::GetLockedStrKey(e, 4), "1");
    p.setString(DataManager::GetPathStrKey(e, 1, 1, 2), "0.5,0.25,1,1");
    p.setString(DataManager::GetPathStrKey(e, 2, 1, 2), "1,0,0");
    p.setInt(DataManager::GetPathStrKey(e, 3, 1, 2), 7);
    p.setInt("Shape-angka1-Stars", 3);  // the other writing kind

    const AlbumProgress progress(e);
    // Ids 0 and 5 have no entry at all and cover the absent case; id 4 has stars and a lock stored
    // as text but no path.
    for (int id = 0; id <= 5; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(progress.IsShapeLocked(id), DataManager::IsShapeLocked(e, id));
        EXPECT_EQ(progress.GetShapeStars(id), DataManager::GetShapeStars(e, id));
        EXPECT_EQ(progress.GetShapePathColor(id, 1, 2),
                  DataManager::GetShapePathColor(e, id, 1, 2));
        for (const std::string& key :
             {DataManager::GetStarsStrKey(e, id), DataManager::GetLockedStrKey(e, id),
              DataManager::GetPathStrKey(e, id, 1, 2)})
            EXPECT_EQ(progress.HasKey(key), p.hasKey(key)) << key;
    }
    // Agreement alone would also hold if both readers were wrong in the same way, so two results
    // are checked against fixed values.
    EXPECT_EQ(progress.GetShapeStars(2), AlbumProgress::StarsNumber::THREE);
    EXPECT_EQ(progress.GetShapePathColor(1, 1, 2), (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_FALSE(progress.HasKey(""));
}
