// The scene-map loader. So far the checked start of a map load from a join reply or an offline
// start: the name must name a scene of the build exactly, so that a server can open no other scene
// (the start scene, a menu scene, a path). The loading steps come with the rest of the loader.
#pragma once

#include <string>
#include <string_view>

class Map {
public:
    // The name last given to Load, without the prefix.
    static std::string mapname;

    // "map_" for classic maps; empty in the voxel world.
    static std::string mapprefix();
    // True when the scene name equals the name of a scene of the build list (case and all); a name
    // with a path separator never does.
    static bool isValidMap(std::string_view scenename);
    // Loads the scene mapprefix() + name; false (with a warning) when no such scene is in the build.
    static bool Load(std::string_view name);

    // The map component of the loaded map scene; none until the map components exist.
    static Map* cs;
    // A breakable map object's state by its index, and its gibs by the attacker.
    void UpdateEnt(int index, int state);
    void GibEnt(int index, int attacker);
};
