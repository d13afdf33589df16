#pragma once
// Read access to the configuration tables. Every getter is a plain lookup that answers
// null when nothing is stored: before the tables are loaded, for a table the file does
// not hold, and for an absent key. All keys are text; callers holding integer ids pass
// their decimal text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/config/db_d.h"

namespace db {

// A number no other table set of this run carries, copies included. Caches of rows key on
// it: a set loaded after another one may sit at the freed one's address.
struct TableSetSerial {
    uint64_t value = next();
    TableSetSerial() = default;
    TableSetSerial(const TableSetSerial&) : value(next()) {}
    TableSetSerial& operator=(const TableSetSerial&) {
        value = next();
        return *this;
    }
    static uint64_t next();
};

// One member per table, named as the table's key in the configuration file; a table the
// file does not hold stays empty (null).
struct AllDbType {
    TableSetSerial serial;
    std::optional<db_d::adv_banner_int_db_map> adv_banner_int_db;
    std::optional<db_d::adv_db_map> adv_db;
    std::optional<db_d::ad_banner_int_ui_db_map> ad_banner_int_ui_db;
    std::optional<db_d::auto_increase_db_map> auto_increase_db;
    std::optional<db_d::building_db_map> building_db;
    std::optional<db_d::building_level_db_map> building_level_db;
    std::optional<db_d::catch_doll_db_map> catch_doll_db;
    std::optional<db_d::cherry_dress_shape_db_map> cherry_dress_shape_db;
    std::optional<db_d::diamond_tree_db_map> diamond_tree_db;
    std::optional<db_d::exchange_manager_shop_db_map> exchange_manager_shop_db;
    std::optional<db_d::food_db_map> food_db;
    std::optional<db_d::grandfather_guide_talk_db_map> grandfather_guide_talk_db;
    std::optional<db_d::guide_db_map> guide_db;
    std::optional<db_d::hub_func_open_db_map> hub_func_open_db;
    std::optional<db_d::invite_reward_db_map> invite_reward_db;
    std::optional<db_d::item_add_sub_statis_db_arr> item_add_sub_statis_db;
    std::optional<db_d::item_box_db_map> item_box_db;
    std::optional<db_d::item_db_map> item_db;
    std::optional<db_d::jump_point_event_db_map> jump_point_event_db;
    std::optional<db_d::line_car_carry_db_map> line_car_carry_db;
    std::optional<db_d::lottery_db_map> lottery_db;
    std::optional<db_d::main_role_property_level_db_map> main_role_property_level_db;
    std::optional<db_d::pay_db_map> pay_db;
    std::optional<db_d::quest_template_db_map> quest_template_db;
    std::optional<db_d::quest_type_db_map> quest_type_db;
    std::optional<db_d::research_template_db_map> research_template_db;
    std::optional<db_d::research_type_db_map> research_type_db;
    std::optional<db_d::role_db_map> role_db;
    std::optional<db_d::role_talk_db_map> role_talk_db;
    std::optional<db_d::role_type_level_db_map> role_type_level_db;
    std::optional<db_d::scene_rep_unlock_map_db_map> scene_rep_unlock_map_db;
    std::optional<db_d::shop_db_map> shop_db;
    std::optional<db_d::sign_db_map> sign_db;
    std::optional<db_d::sound_db_map> sound_db;
    std::optional<db_d::stage_db_map> stage_db;
    std::optional<db_d::stage_guide_db_map> stage_guide_db;
    std::optional<db_d::stage_level_db_map> stage_level_db;
    std::optional<db_d::sub_tez_map> sub_tez;
    std::optional<db_d::switch_db_map> switch_db;
    std::optional<db_d::timber_score_exchange_db_map> timber_score_exchange_db;
    std::optional<db_d::town_building_db_map> town_building_db;
    std::optional<db_d::ui_statis_button_db_map> ui_statis_button_db;
    std::optional<db_d::ui_statis_duration_db_map> ui_statis_duration_db;
    std::optional<db_d::view_method_call_point_event_db_map> view_method_call_point_event_db;

    // Number of table keys of the file format.
    static constexpr int kTableCount = 44;

    // Fills the tables from the parsed file. Rows map by column name: a missing member
    // keeps the column's default; a value of the wrong type keeps the default and is
    // logged once with table, row and column; a table or row of the wrong shape is
    // logged and left out.
    // `order` gives the file's order of row keys per table ("table") and of line keys per
    // talk ("grandfather_guide_talk_db/<talk id>"); without it the JSON object's order is used.
    using KeyOrder = std::unordered_map<std::string, std::vector<std::string>>;
    static std::unique_ptr<AllDbType> fromJson(const engine::Json& root, const KeyOrder* order = nullptr);
    // Parses the file's text keeping the file's row order; throws the JSON reader's error
    // (nlohmann/json's text) for text it rejects. Read directly with simdjson; a file the
    // direct reader leaves (rejected text, keys written twice) goes through nlohmann/json.
    static std::unique_ptr<AllDbType> parse(const std::string& text);
};

// The loaded tables; null until the configuration file has been read.
extern std::unique_ptr<AllDbType> _allDbs;
// The serial of the loaded tables; 0 while none are loaded.
uint64_t loadedTablesSerial();

// Names of the advertisement points (the keys of adv_db); each value equals its name.
struct ADV_DB_ADVNAME {
    static constexpr const char* ad_offline_reward_more = "ad_offline_reward_more";
    static constexpr const char* ad_research_step_speed_up = "ad_research_step_speed_up";
    static constexpr const char* ad_game_speed_up = "ad_game_speed_up";
    static constexpr const char* ad_sign_reward = "ad_sign_reward";
    static constexpr const char* ad_grandfather = "ad_grandfather";
    static constexpr const char* ad_item_got_addition = "ad_item_got_addition";
    static constexpr const char* ad_main_role_property_carry_super_up = "ad_main_role_property_carry_super_up";
    static constexpr const char* ad_main_role_property_speed_super_up = "ad_main_role_property_speed_super_up";
    static constexpr const char* ad_main_role_time_speed_up = "ad_main_role_time_speed_up";
    static constexpr const char* ad_sign_advance_reward = "ad_sign_advance_reward";
    static constexpr const char* ad_main_role_get_skin = "ad_main_role_get_skin";
    static constexpr const char* ad_sign_force_reward = "ad_sign_force_reward";
    static constexpr const char* ad_incubate_speed_up = "ad_incubate_speed_up";
    static constexpr const char* ad_main_role_super_evolution = "ad_main_role_super_evolution";
    static constexpr const char* ad_skin_naike_get = "ad_skin_naike_get";
    static constexpr const char* ad_research_nengli_lvup = "ad_research_nengli_lvup";
    static constexpr const char* ad_research_nengli_lvup_three = "ad_research_nengli_lvup_three";
    static constexpr const char* ad_queen_hire_nanny = "ad_queen_hire_nanny";
    // Every name above, in declaration order.
    static const std::vector<std::string>& all();
};

// ---- getters: the whole table, and one row by key ----

const db_d::adv_banner_int_db_map* get_adv_banner_int_db_map();
const db_d::adv_banner_int_db* get_adv_banner_int_db(const std::string& advName);
const db_d::adv_db_map* get_adv_db_map();
const db_d::adv_db* get_adv_db(const std::string& advName);
const db_d::ad_banner_int_ui_db_map* get_ad_banner_int_ui_db_map();
const db_d::ad_banner_int_ui_db* get_ad_banner_int_ui_db(const std::string& viewName);
const db_d::auto_increase_db_map* get_auto_increase_db_map();
const db_d::auto_increase_db* get_auto_increase_db(const std::string& itemId);
const db_d::building_db_map* get_building_db_map();
const db_d::building_db* get_building_db(const std::string& id);
const db_d::building_level_db_map* get_building_level_db_map();
const db_d::building_level_db* get_building_level_db(const std::string& id);
const db_d::catch_doll_db_map* get_catch_doll_db_map();
const db_d::catch_doll_db* get_catch_doll_db(const std::string& id);
const db_d::cherry_dress_shape_db_map* get_cherry_dress_shape_db_map();
const db_d::cherry_dress_shape_db* get_cherry_dress_shape_db(const std::string& id);
const db_d::diamond_tree_db_map* get_diamond_tree_db_map();
const db_d::diamond_tree_db* get_diamond_tree_db(const std::string& id);
const db_d::exchange_manager_shop_db_map* get_exchange_manager_shop_db_map();
const db_d::exchange_manager_shop_db* get_exchange_manager_shop_db(const std::string& id);
const db_d::food_db_map* get_food_db_map();
const db_d::food_db* get_food_db(const std::string& id);
const db_d::grandfather_guide_talk_db_map* get_grandfather_guide_talk_db_map();
// The line `index` ("0", "1", ...) of talk `id`; null when the talk or the line is absent.
const db_d::grandfather_guide_talk_db* get_grandfather_guide_talk_db(const std::string& id, const std::string& index);
const db_d::guide_db_map* get_guide_db_map();
const db_d::guide_db* get_guide_db(const std::string& id);
const db_d::hub_func_open_db_map* get_hub_func_open_db_map();
const db_d::hub_func_open_db* get_hub_func_open_db(const std::string& id);
const db_d::invite_reward_db_map* get_invite_reward_db_map();
const db_d::invite_reward_db* get_invite_reward_db(const std::string& id);
const db_d::item_add_sub_statis_db_arr* get_item_add_sub_statis_db_arr();
// The row of an item-change reason; null below 0 or past the end.
const db_d::item_add_sub_statis_db* get_item_add_sub_statis_db(int index);
const db_d::item_box_db_map* get_item_box_db_map();
const db_d::item_box_db* get_item_box_db(const std::string& id);
const db_d::item_db_map* get_item_db_map();
const db_d::item_db* get_item_db(const std::string& id);
const db_d::jump_point_event_db_map* get_jump_point_event_db_map();
const db_d::jump_point_event_db* get_jump_point_event_db(const std::string& viewName);
const db_d::line_car_carry_db_map* get_line_car_carry_db_map();
const db_d::line_car_carry_db* get_line_car_carry_db(const std::string& id);
const db_d::lottery_db_map* get_lottery_db_map();
const db_d::lottery_db* get_lottery_db(const std::string& id);
const db_d::main_role_property_level_db_map* get_main_role_property_level_db_map();
const db_d::main_role_property_level_db* get_main_role_property_level_db(const std::string& id);
const db_d::pay_db_map* get_pay_db_map();
const db_d::pay_db* get_pay_db(const std::string& id);
const db_d::quest_template_db_map* get_quest_template_db_map();
const db_d::quest_template_db* get_quest_template_db(const std::string& id);
const db_d::quest_type_db_map* get_quest_type_db_map();
const db_d::quest_type_db* get_quest_type_db(const std::string& id);
const db_d::research_template_db_map* get_research_template_db_map();
const db_d::research_template_db* get_research_template_db(const std::string& id);
const db_d::research_type_db_map* get_research_type_db_map();
const db_d::research_type_db* get_research_type_db(const std::string& id);
const db_d::role_db_map* get_role_db_map();
const db_d::role_db* get_role_db(const std::string& id);
const db_d::role_talk_db_map* get_role_talk_db_map();
const db_d::role_talk_db* get_role_talk_db(const std::string& id);
const db_d::role_type_level_db_map* get_role_type_level_db_map();
const db_d::role_type_level_db* get_role_type_level_db(const std::string& id);
const db_d::scene_rep_unlock_map_db_map* get_scene_rep_unlock_map_db_map();
const db_d::scene_rep_unlock_map_db* get_scene_rep_unlock_map_db(const std::string& id);
const db_d::shop_db_map* get_shop_db_map();
const db_d::shop_db* get_shop_db(const std::string& id);
const db_d::sign_db_map* get_sign_db_map();
const db_d::sign_db* get_sign_db(const std::string& id);
const db_d::sound_db_map* get_sound_db_map();
const db_d::sound_db* get_sound_db(const std::string& id);
const db_d::stage_db_map* get_stage_db_map();
const db_d::stage_db* get_stage_db(const std::string& id);
const db_d::stage_guide_db_map* get_stage_guide_db_map();
const db_d::stage_guide_db* get_stage_guide_db(const std::string& id);
const db_d::stage_level_db_map* get_stage_level_db_map();
const db_d::stage_level_db* get_stage_level_db(const std::string& id);
const db_d::sub_tez_map* get_sub_tez_map();
const db_d::sub_tez* get_sub_tez(const std::string& subTezKey);
const db_d::switch_db_map* get_switch_db_map();
const db_d::switch_db* get_switch_db(const std::string& id);
const db_d::timber_score_exchange_db_map* get_timber_score_exchange_db_map();
const db_d::timber_score_exchange_db* get_timber_score_exchange_db(const std::string& id);
const db_d::town_building_db_map* get_town_building_db_map();
const db_d::town_building_db* get_town_building_db(const std::string& id);
const db_d::ui_statis_button_db_map* get_ui_statis_button_db_map();
const db_d::ui_statis_button_db* get_ui_statis_button_db(const std::string& viewName);
const db_d::ui_statis_duration_db_map* get_ui_statis_duration_db_map();
const db_d::ui_statis_duration_db* get_ui_statis_duration_db(const std::string& viewName);
const db_d::view_method_call_point_event_db_map* get_view_method_call_point_event_db_map();
// Row `index` of the panel's list; null when the panel or the position is absent.
const db_d::view_method_call_point_event_db* get_view_method_call_point_event_db(const std::string& panelName,
                                                                                 int index);

}  // namespace db
