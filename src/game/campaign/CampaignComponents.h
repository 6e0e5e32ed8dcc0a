#pragma once

namespace grombolt {

class ComponentRegistry;

// The component kinds of the campaign: progress, resources and settings.
void RegisterCampaignComponents(ComponentRegistry& registry);

}  // namespace grombolt
