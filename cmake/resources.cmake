# A resource script names its icons, bitmaps and manifest by file, and CMake's
# scan of .rc files follows only #include: without this, new art or a changed
# manifest would not reach the executables. Call it in each directory whose
# targets compile the script.
function(tempra_resource_depends rc_file)
  get_filename_component(folder ${rc_file} DIRECTORY)
  file(GLOB_RECURSE art CONFIGURE_DEPENDS
       ${folder}/*.ico ${folder}/*.bmp ${folder}/*.cur ${folder}/*.manifest)
  set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${art}")
endfunction()
