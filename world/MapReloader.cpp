/*
 * Publishes the last awakened component through cs until it is destroyed; the reload call does
 * nothing.
 */
#include "world/MapReloader.h"

MapReloader* MapReloader::cs = nullptr;

static engine::ComponentType<MapReloader> kMapReloaderType("MapReloader");

void MapReloader::Awake() {
    cs = this;
}

void MapReloader::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void MapReloader::SetMapReload(std::string_view) {}
