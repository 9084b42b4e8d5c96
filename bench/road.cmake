# The user's whole road on generated GEDCOM files of 10,000 and 100,000
# persons: load, export, tree load, Auto Layout, save and the HTML chart.
kv_bench(bench_road DEPS kv_browser_export designer chart_output Qt6::Core)
# One step of the road on a file given, in a process of its own.
add_executable(road_step road_step.cpp)
target_link_libraries(road_step PRIVATE kv_heap kv_browser_export chart_output Qt6::Core)
target_compile_definitions(road_step PRIVATE KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# A note of 256 KB and of 1 MB in shapes that make readers of notes work hard,
# on each step from the GEDCOM load to the chart.
kv_bench(bench_note_shapes DEPS kv_browser_export chart_output Qt6::Core)
