# Read by ctest after the discovered end-to-end tests. They drive whole windows on a display
# and serve the demo site on its fixed port, so no two of them may run at the same time.
if(test_e2e_TESTS)
    set_tests_properties(${test_e2e_TESTS} PROPERTIES RESOURCE_LOCK zorvane_e2e)
endif()
