#pragma once

// Puts every data cache into the registry of data loaders (getDataLoaders), once each, in the
// order the loading screen must run them: the string table before anything that resolves text
// keys, items before costs and rewards of items, and each cache after the caches it reads.
void registerDataLoaders();
