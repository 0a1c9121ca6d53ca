-- The game's entry: the host runs this chunk, then calls Main().
function Main()
    print("Main: the scripts are running")
end

function OnApplicationQuit()
    print("OnApplicationQuit")
end
