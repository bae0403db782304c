// The railway data of an OpenStreetMap export, as the importer uses it:
// where the nodes lie, the nodes that carry tags, and the ways of rail.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/import/geodesy.h"

using Tags = std::map<std::string, std::string>;

struct OsmNode {
  int64_t id = 0;
  GeoPoint at;
  Tags tags;
};

struct OsmWay {
  int64_t id = 0;
  std::vector<int64_t> nodes;
  Tags tags;
};

struct OsmData {
  std::unordered_map<int64_t, GeoPoint> where;  // every node that a way or a tagged node uses
  std::vector<OsmNode> tagged;                  // nodes with tags (stops, milestones, signals)
  std::vector<OsmWay> ways;                     // the ways of rail track, in the file's order
};

// The value of a tag, or empty.
std::string tag_of(const Tags& tags, const std::string& key);

// Reads a GeoJSON export (LineString ways and Point nodes; a GeoJSON line
// carries no node ids, so ways share a node where they share a vertex) or a
// native OSM JSON file (elements of type node and way). Throws ToolError
// naming the file and what it holds instead.
OsmData read_osm(const std::string& path);
