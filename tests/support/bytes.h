// Bytes given by their values, for layouts worked out by hand.
#pragma once

#include <initializer_list>
#include <string>

std::string bytes_of(std::initializer_list<int> values);
