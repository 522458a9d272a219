// Labels: outside-input
#include "engine/assets/AssetPath.h"

#include <gtest/gtest.h>

namespace {

// One address and whether it may be opened under the asset folder.
struct AddressCase {
    const char* address;
    bool safe;
};

class AssetAddress : public testing::TestWithParam<AddressCase> {};

// The verdict comes from the text alone. A "." step is fine, while an empty address, a leading
// slash, a ".." step, a backslash or a drive letter is refused.
TEST_P(AssetAddress, OnlyRelativePathsInsideTheFolderAreAccepted) {
    EXPECT_EQ(Engine::AssetPath::IsSafeAddress(GetParam().address), GetParam().safe) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetAddress,
                         testing::Values(AddressCase{"scenes/Main.json", true}, AddressCase{"DontDestroyObject", true},
                                         AddressCase{"a/./b.txt", true}, AddressCase{"", false},
                                         AddressCase{"/etc/passwd", false}, AddressCase{"../secret", false},
                                         AddressCase{"scenes/../../x", false}, AddressCase{"a\\b", false},
                                         AddressCase{"C:/x", false}));

// Resolve has to apply the same rule and give no path for such an address.
TEST(AssetPathTest, RefusedAddressReadsNothing) {
    EXPECT_FALSE(Engine::AssetPath::Resolve("../x").has_value());
}

}  // namespace
