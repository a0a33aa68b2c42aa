#pragma once
#include <optional>
#include <string>

namespace Sdk::Mediation {

// What the mediation service tells of one tracked impression; JsonRepresentation is the JSON text
// it delivered with it (may be empty).
struct ImpressionData {
    std::string AdGroupType;
    std::string NetworkName;
    std::optional<double> PublisherRevenue;
    std::optional<int> AdGroupPriority;
    std::string AdGroupName;
    std::string JsonRepresentation;
};

}  // namespace Sdk::Mediation
