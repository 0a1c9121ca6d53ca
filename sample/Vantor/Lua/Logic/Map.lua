-- The world map of the sample: coloured tiles, a few buildings, a march line, a drag that pans the camera, a
-- tap that selects a cell, and one tutorial step whose hole lets a tap through to the map.
Map = { selected = nil, taps = 0 }

local function Swatch(r, g, b)
    local t = Engine.Texture2D(4, 4)
    for x = 0, 3 do
        for y = 0, 3 do
            local edge = (x == 0 or y == 0) and 0.8 or 1
            t:SetPixel(x, y, { r = r * edge, g = g * edge, b = b * edge, a = 1 })
        end
    end
    t:Apply()
    local tile = Engine.Tilemaps.Tile()
    tile.sprite = Engine.Sprite.Create(t, { x = 0, y = 0, width = 4, height = 4 }, { x = 0.5, y = 0.5 }, 4)
    return tile
end

function Map.Build()
    local config = TilemapConfig.Instance()
    local root = Engine.SceneObject.Find("Map/Grid")
    local ground = Engine.SceneObject.Find("Map/Grid/Ground"):GetComponent(Engine.Tilemaps.Tilemap)
    local buildings = Engine.SceneObject.Find("Map/Grid/Buildings"):GetComponent(Engine.Tilemaps.Tilemap)
    local far = Engine.SceneObject.Find("Map/Background/Far"):GetComponent(Engine.Tilemaps.Tilemap)
    local grass, dirt, sea = Swatch(0.3, 0.6, 0.3), Swatch(0.55, 0.45, 0.3), Swatch(0.15, 0.3, 0.55)
    local house, keep = Swatch(0.85, 0.75, 0.6), Swatch(0.8, 0.2, 0.2)
    for x = -16, 16 do
        for y = -16, 16 do
            far:SetTile({ x = x, y = y, z = 0 }, sea)
            if math.abs(x) <= 8 and math.abs(y) <= 12 then
                ground:SetTile({ x = x, y = y, z = 0 }, ((x + y) % 5 == 0) and dirt or grass)
            end
        end
    end
    for _, p in ipairs({ { -3, 2 }, { 2, -4 }, { 4, 5 }, { -5, -6 } }) do
        buildings:SetTile({ x = p[1], y = p[2], z = 0 }, house)
    end
    buildings:SetTile({ x = 0, y = 0, z = 0 }, keep)
    Map.buildings = buildings
    Map.config = config
    Map.root = root

    local cam = Engine.Camera.main
    local mapCamera = cam.sceneObject:GetComponent(TilemapCamera)
    -- A drag pans: the camera follows the finger's movement on the map plane.
    local dragging, last = false, nil
    mapCamera:SetBeginDrag(function(p) dragging, last = true, p end)
    mapCamera:SendEndDrag(function(p) dragging = false end)
    mapCamera:SetClickEvent(function(p)
        Map.taps = Map.taps + 1
        Map.selected = buildings:WorldToCell(p)
        print(string.format("selected %d,%d", Map.selected.x, Map.selected.y))
    end)
    Engine.Update:Add(function()
        if not dragging or Engine.Input.touchCount ~= 1 then return end
        local pos = Engine.Input.GetTouch(0).position
        local ray = cam:ScreenPointToRay({ x = pos.x, y = pos.y, z = 0 })
        local t = -ray.origin.z / ray.direction.z
        local here = { x = ray.origin.x + ray.direction.x * t, y = ray.origin.y + ray.direction.y * t }
        local tr = cam.sceneObject.transform
        local c = tr.position
        tr.position = { x = c.x - (here.x - last.x), y = c.y - (here.y - last.y), z = c.z }
    end)

    -- The tutorial step: a hole over the keep; a tap inside reaches the map.
    local guide = Engine.SceneObject.Find("Tutorial/GuideCanvas/Guide"):GetComponent(UIGuideHelper)
    local hole = Engine.SceneObject.Find("Tutorial/Hole"):GetComponent(Engine.RectTransform)
    guide:SetClickCallback(function(inside)
        print("tutorial tap " .. tostring(inside))
        if inside then guide:ClearFocus() end
    end)
    guide:FocusOnRect(hole, false)
    Map.guide = guide
end

return Map
