/*
 * Fills in a server row; the short constructor delegates to the long one, so the index and the
 * player text are derived in one place.
 */
#include "core/ServerData.h"

namespace GameClass {

ServerData::ServerData(std::string ip_, int port_, int gamemode_, int status_, int players_, int maxplayers_)
    : ServerData(std::move(ip_), port_, gamemode_, status_, players_, maxplayers_, 0, 0, 0, "OFFICIAL", "MAP",
                 1, 0, 0, 0) {}

ServerData::ServerData(std::string ip_, int port_, int gamemode_, int status_, int players_, int maxplayers_,
                       int region_, int servermode_, int password_, std::string hostname_,
                       std::string mapname_, int visible_, int primeonly_, int ownergid_, int /*full*/)
    : idx(port_ - kBasePort),
      ip(std::move(ip_)),
      port(port_),
      gamemode(gamemode_),
      status(status_),
      players(players_),
      maxplayers(maxplayers_),
      formatplayers(fmt::format("{} / {}", players_, maxplayers_)),
      region(region_),
      servermode(servermode_),
      password(password_),
      hostname(std::move(hostname_)),
      mapname(std::move(mapname_)),
      visible(visible_),
      primeonly(primeonly_),
      ownergid(ownergid_) {}

}  // namespace GameClass
