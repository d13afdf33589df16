#pragma once
// The channel's share-count result (payload of "SDK_QUERY_SHARE_RESULT"); the record lives
// with the other result records.
#include "game/channel/SdkStructResults.h"
