// The two JSON forms of OpenStreetMap data, read with nlohmann-json.
#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/import/osm_data.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"

namespace {

using json = nlohmann::json;

// The track ways of a railway: the lines a train runs on.
bool is_track(const Tags& tags) {
  const std::string kind = tag_of(tags, "railway");
  return kind == "rail" || kind == "light_rail" || kind == "narrow_gauge";
}

// A number becomes its JSON text, so a maxspeed of 80 and a maxspeed of "80" both read as "80".
// Booleans, nulls, lists and nested objects are dropped, and anything but an object gives no tags
// at all, which is how features with null properties pass through.
Tags tags_of(const json& object) {
  Tags tags;
  if (!object.is_object()) return tags;
  for (const auto& [key, value] : object.items()) {
    if (value.is_string()) tags[key] = value.get<std::string>();
    if (value.is_number()) tags[key] = value.dump();
  }
  return tags;
}

// "node/123" or "way/45" to 123 or 45; 0 when there is no id.
int64_t id_of(const json& feature) {
  std::string id;
  if (feature.contains("id") && feature["id"].is_string()) id = feature["id"].get<std::string>();
  if (feature.contains("id") && feature["id"].is_number_integer())
    return feature["id"].get<int64_t>();
  // Only text ids get this far. In "way/45" the slash is at 3, so the digits are read from 4 on; a
  // text without a slash counts as having no id.
  const size_t slash = id.find('/');
  if (slash == std::string::npos) return 0;
  try {
    return std::stoll(id.substr(slash + 1));
  } catch (const std::exception&) {
    // stoll throws when no digits follow the slash or when the number overflows; either way the
    // feature is kept and merely loses its id.
    return 0;
  }
}

GeoPoint point_of(const std::string& path, const json& position) {
  // GeoJSON puts the longitude first and GeoPoint the latitude, so the two are swapped on return.
  // Further values, such as a height, are ignored.
  if (!position.is_array() || position.size() < 2 || !position[0].is_number() ||
      !position[1].is_number()) {
    throw ToolError(path + ": a GeoJSON position is not [longitude, latitude]: " +
                    position.dump().substr(0, 60));
  }
  return {position[1].get<double>(), position[0].get<double>()};
}

// GeoJSON: a vertex is a node, named by its coordinates (to the 1e-7 degree
// that OpenStreetMap keeps): the ways that meet there share it.
OsmData read_geojson(const std::string& path, const json& document) {
  OsmData data;
  // Coordinates are keyed as whole 1e-7 degrees, so 45.1234567 becomes 451234567 and equality is
  // exact where comparing doubles would not be. The ids count down from -1 (the map's size is
  // taken before the insertion: 0 gives -1, 1 gives -2), which keeps them apart from
  // OpenStreetMap's own positive ids.
  std::map<std::pair<int64_t, int64_t>, int64_t> vertex_ids;
  auto vertex = [&](const GeoPoint& p) {
    const std::pair<int64_t, int64_t> key{std::llround(p.lat * 1e7), std::llround(p.lon * 1e7)};
    auto [it, added] = vertex_ids.emplace(key, -static_cast<int64_t>(vertex_ids.size()) - 1);
    // The first point to arrive at a key sets the coordinates; later ones that round to the same
    // key get its id and leave them alone.
    if (added) data.where[it->second] = p;
    return it->second;
  };
  const json features = document.value("features", json());
  if (!features.is_array())
    throw ToolError(path + ": a GeoJSON FeatureCollection without features");
  for (const json& feature : features) {
    if (!feature.is_object() || !feature.contains("geometry") || !feature["geometry"].is_object()) {
      continue;
    }
    const json& geometry = feature["geometry"];
    const std::string type = geometry.value("type", "");
    const Tags tags = tags_of(feature.value("properties", json::object()));
    if (type == "LineString" && is_track(tags)) {
      OsmWay way{id_of(feature), {}, tags};
      const json coordinates = geometry.value("coordinates", json::array());
      if (!coordinates.is_array()) {
        throw ToolError(path + ": the coordinates of way " + std::to_string(id_of(feature)) +
                        " are not a list of positions");
      }
      for (const json& position : coordinates) {
        const int64_t id = vertex(point_of(path, position));
        // Neighbouring positions that round to one vertex are merged, so a way has no step from a
        // node to itself. A closed way still keeps its first node again at its end.
        if (way.nodes.empty() || way.nodes.back() != id) way.nodes.push_back(id);
      }
      if (way.nodes.size() >= 2) data.ways.push_back(std::move(way));
    } else if (type == "Point" && !tags.empty()) {
      const GeoPoint at = point_of(path, geometry.value("coordinates", json()));
      // The id comes from the same vertex map as the ways', so a signal drawn on a way's vertex
      // carries that vertex's id. import_line relies on this when it looks a signal up among the
      // nodes of the chain.
      data.tagged.push_back({vertex(at), at, tags});
    }
  }
  return data;
}

OsmData read_osm_json(const std::string& path, const json& document) {
  OsmData data;
  const json elements = document.value("elements", json());
  if (!elements.is_array()) throw ToolError(path + ": an OSM JSON document without elements");
  // Ways wait here until every element is read, because the file may list a way before its nodes;
  // checking them at once would reject such a file.
  std::vector<OsmWay> ways;
  for (const json& element : elements) {
    if (!element.is_object()) continue;
    const std::string type = element.value("type", "");
    if (type == "node") {
      if (!element.contains("lat") || !element.contains("lon") || !element["lat"].is_number() ||
          !element["lon"].is_number()) {
        throw ToolError(path + ": node " + element.value("id", json(0)).dump() +
                        " has no lat and lon (an export \"out skel\" without coordinates?)");
      }
      const int64_t id = element.value("id", int64_t{0});
      const GeoPoint at{element["lat"].get<double>(), element["lon"].get<double>()};
      // Untagged nodes are recorded too, since most of a way's shape may hang on them. If an id is
      // repeated, the later position replaces the earlier one.
      data.where[id] = at;
      Tags tags = tags_of(element.value("tags", json::object()));
      if (!tags.empty()) data.tagged.push_back({id, at, std::move(tags)});
    } else if (type == "way") {
      Tags tags = tags_of(element.value("tags", json::object()));
      if (!is_track(tags)) continue;
      OsmWay way{element.value("id", int64_t{0}), {}, std::move(tags)};
      for (const json& node : element.value("nodes", json::array())) {
        if (node.is_number_integer()) way.nodes.push_back(node.get<int64_t>());
      }
      if (way.nodes.size() >= 2) ways.push_back(std::move(way));
    }
  }
  // After this check, each node id in data.ways can be looked up in data.where. A single absent
  // node stops the import instead of shortening the way, which would shift the geometry unnoticed.
  for (OsmWay& way : ways) {
    for (int64_t node : way.nodes) {
      if (!data.where.contains(node)) {
        throw ToolError(path + ": way " + std::to_string(way.id) + " uses node " +
                        std::to_string(node) +
                        ", which the file does not hold: export the ways with their nodes "
                        "(Overpass: \"(._;>;); out;\")");
      }
    }
    data.ways.push_back(std::move(way));
  }
  return data;
}

}  // namespace

// A tag that is absent and one with an empty value look the same to the caller.
std::string tag_of(const Tags& tags, const std::string& key) {
  auto it = tags.find(key);
  return it == tags.end() ? std::string() : it->second;
}

OsmData read_osm(const std::string& path) {
  const std::string text = read_file(path);
  // With the last argument false, a syntax error yields a discarded value instead of an exception,
  // so the message below can name the file and the forms that are accepted.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    throw ToolError(path + " is not JSON: --osm reads GeoJSON (an Overpass export) or OSM JSON");
  }
  OsmData data;
  const bool geojson = document.is_object() && document.value("type", "") == "FeatureCollection";
  const bool osm_json = document.is_object() && document.contains("elements");
  // The typed reads in both readers throw when a value has another type, for example an OSM JSON
  // way whose id is the text "45". The handler turns that into a ToolError with the file's name.
  try {
    if (geojson) data = read_geojson(path, document);
    if (osm_json && !geojson) data = read_osm_json(path, document);
  } catch (const json::exception& e) {
    // A value of the wrong type where the form has a number or a list.
    throw ToolError(path + ": a value is not of the type " + (geojson ? "GeoJSON" : "OSM JSON") +
                    " gives it (" + e.what() + ")");
  }
  if (!geojson && !osm_json) {
    throw ToolError(path +
                    " is JSON but neither a GeoJSON FeatureCollection nor OSM JSON with "
                    "\"elements\": --osm reads those two");
  }
  // The readers have already dropped ways of other kinds and those with fewer than two nodes, so a
  // file holding only such ways ends here as well.
  if (data.ways.empty()) {
    throw ToolError(path +
                    " holds no railway track (ways tagged railway=rail, light_rail or "
                    "narrow_gauge)");
  }
  return data;
}
